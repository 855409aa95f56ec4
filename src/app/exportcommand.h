// The video export from the command line:
//   quillane --export SHOW.sld OUT.mp4|OUT.webm [--size WxH] [--range FIRST-LAST] [--seed N]
// It runs without a window and reports on stderr.
#pragma once

// Its line of the program's usage.
const char *exportusage();
// Whether the arguments ask for the export rather than the editor.
bool isexportcommand(int argc, char *argv[]);
// Runs it: 0 when the file is written, 1 when the export failed, 2 for
// arguments it does not understand.
int runexportcommand(int argc, char *argv[]);
