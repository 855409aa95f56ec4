// The frame table and the run state shared by every window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// One table entry. All four fields hold Shift-JIS (CP932) bytes exactly as read
// or typed; an empty string means the item is absent.
struct gfileb {
  std::string image;    // picture path (header: reserved)
  std::string comment;  // caption (header: endless flag "-1"/"0")
  std::string sound;    // sound or movie path (header: main background music)
  std::string interval; // seconds as decimal text (header: interval for new pictures)

  bool operator==(const gfileb &) const = default;
};

constexpr int tablesize = 1000; // entry 0 is the header, 1..999 the frames
constexpr int maxframe = tablesize - 1;

using SlideTable = std::array<gfileb, tablesize>;

// The program's one table; core functions take the table as a parameter.
extern SlideTable gfile;

// Run state.
extern std::int32_t bgcolor;  // 0x00BBGGRR
extern std::string homedir;   // working folder, native name ending in the separator
extern std::string slidefile; // native name of the current slide file
extern int editframe;  // the frame the editor shows: its own, or the list's last double-click
extern int dblaction;  // the slide list's double-click action, as its radio group numbers them
extern int showfrom;   // the automatic show's range: its first frame
extern int showto;     // and its last
extern int lastframe;  // the range dialog's last frame in use, at least 1
extern int manualfrom; // the manual show's start frame, as last answered
// Our own: pictures larger than a show's screen or the editor's picture area
// are shrunk to fit it; off, they are shown at their natural size and cut
// off, as small pictures always are. Kept in the settings file.
extern bool fitpictures;

// The AVI test: a sound that contains ".a" or ".A" anywhere (so also a
// sound in a folder named sound.arc).
bool isavi(const std::string &sound);

// A movie frame: the AVI test, or a sound whose extension, in any letter
// case, is one of the phone and camera movie kinds (mp4, mov, m4v, mkv,
// webm). Every window asks this one question.
bool ismovieframe(const std::string &sound);

// Every entry gets empty image, comment and sound and the given interval, then
// the header's endless flag is set to "0".
void resettable(SlideTable &t, const std::string &interval);

// Whether the show starts again after the last frame of its range: unless
// the header's endless flag is exactly "0". The editor's check box writes
// "-1" or "0", but a file may hold anything, and an empty or unknown flag
// repeats. Every show and the video export ask this; only the reader's
// check box tests for "-1" itself.
bool showrepeats(const SlideTable &t);

// The occupancy tests; each window decides which frames are in use with its own.

// Last frame a slide file must hold: picture or movie. 0 when none is used.
int savelastframe(const SlideTable &t);
// Whether a show can start: some frame has a picture.
bool hasshowpicture(const SlideTable &t);
// The editor's last-frame jump: picture, caption or sound. 1 when none.
int editorlastframe(const SlideTable &t);
// The shows' last frame: picture or sound. 0 when none.
int showlastframe(const SlideTable &t);
// The slide list's last frame: picture, caption or movie. 0 when none.
int listlastframe(const SlideTable &t);
