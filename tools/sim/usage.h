#pragma once

#include <string>
#include <string_view>

// What `tiletable-sim --help` prints: every command. With a command's name, only that command's
// forms, for `tiletable-sim <command> --help`; a name that is no command gives them all.
std::string SimUsage(std::string_view command = {});
