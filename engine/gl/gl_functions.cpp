/*
 * Fills the Functions table by expanding the shared list into one lookup per entry, and gathers
 * every missing name before failing, so one error reports them all.
 */
#include "engine/gl/gl_functions.h"

namespace engine::gl {

bool Functions::Load(void* (*getProc)(const char*), std::string& error) {
  std::string missing;
#define TILETABLE_GL_LOAD(Name, NAME)                              \
  Name = reinterpret_cast<PFNGL##NAME##PROC>(getProc("gl" #Name)); \
  if (!Name) missing += (missing.empty() ? "gl" : ", gl") + std::string(#Name);
  TILETABLE_GL_FUNCTIONS(TILETABLE_GL_LOAD)
#undef TILETABLE_GL_LOAD
  if (missing.empty()) return true;
  error = "the GL context lacks " + missing;
  return false;
}

}  // namespace engine::gl
