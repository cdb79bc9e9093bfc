#pragma once

#include <string>

class ContentStore;

// The running match as one line of text, for telling two matches apart: whose turn, the tile in
// hand, every column's tiles from the near end (item, the gender it sends the turn to, face up or
// down), the complete columns and the collected items of both boards, and the progress bar. The
// line holds no brackets or semicolons, so scripts can handle it as one value.
std::string MatchSnapshot(const ContentStore& content);
