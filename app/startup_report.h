#pragma once

#include <cstdio>
#include <string>
#include <vector>

// What start-up spent its time on, for `tiletable --startup-report`: each phase is marked as it
// ends, on the clock of app/startup_clock.h, and the report prints the figures as
// "startup.NAME VALUE" lines that bench/startup/run.sh reads.
class StartupReport {
 public:
  // The phase that has just ended; its time runs from the end of the one before (from the
  // program's start for the first).
  void Mark(std::string phase);
  // Marks the phase "first frame", ended by the first frame presented.
  void MarkFirstFrame();
  // The times to the first frame and to the last mark (the first frame the player can use), the
  // peak memory so far, the frames drawn, the game time they covered and every phase.
  void Print(std::FILE* out, long framesDrawn, double gameSeconds) const;

 private:
  struct Phase {
    std::string name;
    double endSeconds;
    long peakKibibytes;  // at its end
  };
  std::vector<Phase> phases_;
  double firstFrameSeconds_ = 0.0;
};

// Whether a tap on a selection card of the gender choice would be taken now: the card is on and
// interactable, some of it is on the screen and nothing drawn over the middle of what shows takes
// the tap, and the level's game flow is there to take the choice. The first frame after which this
// holds is the first frame the player can use.
bool GenderChoiceTakesTaps();
