#pragma once

// Seconds since the program's own code first ran: a clock read before any shared library's
// initialiser and before main, so start-up figures include the static set-up as well. The
// floor benchmark and the app read the same clock, so their figures compare.
namespace app {

double SecondsSinceProgramStart();
// The wall clock (seconds since 1970) at the same moment, for a runner that also stamps the
// launch from outside and so can count the loading of the program itself.
double ProgramStartWallSeconds();
// The process's peak resident memory so far, in kibibytes (0 where the system cannot tell).
long PeakResidentKibibytes();

}  // namespace app
