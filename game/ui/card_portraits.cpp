/*
 * Draws the portraits before telling the interface to show them; without a UIManager the count
 * still returns.
 */
#include "game/ui/card_portraits.h"

#include "game/levels/portraits.h"
#include "game/ui/ui_manager.h"

int ShowCharacterPortraits(ContentStore& content, engine::Renderer& renderer) {
  const int made = MakeCharacterPortraits(content, renderer);
  if (UIManager* ui = UIManager::Instance.get()) ui->ShowCharacters();
  return made;
}
