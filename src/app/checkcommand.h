// Which of a show's materials are there:
//   quillane --check SHOW.sld
// Each picture, sound and movie the slide file names, once: found as
// written, found elsewhere (and where), or missing; then a count. Runs
// without a window and writes to stdout.
#pragma once

// Its line of the program's usage.
const char *checkusage();
bool ischeckcommand(int argc, char *argv[]);
// 0 when nothing is missing, 1 when something is or the slide file cannot
// be opened, 2 for arguments it does not understand.
int runcheckcommand(int argc, char *argv[]);
