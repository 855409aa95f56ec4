// Writing a show as a video file: MP4 (H.264, AAC) or WebM (VP9, Opus),
// drawn frame by frame as the automatic show draws it and encoded by
// GStreamer from our own pictures and mixed sound.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/show/transition.h"
#include "core/sld0.h"
#include "platform/export/gst/gstmodule.h"

struct VideoExportSettings {
  std::string output; // native file name ending in .mp4 or .webm (any letter case)
  QSize size{1920, 1080};
  int from = 1, to = 1;
  int fps = videofps; // 30 or 60 frames a second
  Transition transition = Transition::tiles;
  std::optional<std::uint32_t> seed; // fixes the reveal patterns and motions; random without
  QColor background = Qt::white;
  std::string homedir; // where mascot.bmp and avi.bmp are, ending in the separator
};

struct VideoExportResult {
  bool ok = false;
  bool cancelled = false;
  QString error;        // why it failed; the partial file is gone
  QStringList warnings; // what the video leaves out
  bool onepass = false; // the show repeats for ever: the video holds one pass
  std::int64_t frames = 0;
};

// Told after each video frame; returning false cancels the export.
using VideoExportProgress = std::function<bool(std::int64_t frame, std::int64_t frames)>;

// Writes frames from..to of t. The file is written under a temporary name in
// the destination folder and renamed when complete; a failure or a cancel
// removes it. Safe to run on a worker thread.
VideoExportResult exportvideo(const SlideTable &t, const VideoExportSettings &settings,
                              const VideoExportProgress &progress = {});

// A sound decoded to interleaved 16-bit stereo at videoaudiorate, or nothing
// when GStreamer cannot decode it.
std::optional<std::vector<std::int16_t>> decodesound(const std::string &nativepath);

// The sizes the export offers, and the size a text such as "1280x720" names.
const std::vector<QSize> &videosizes();
std::optional<QSize> parsevideosize(const QString &text);

// The frame rates the export offers, and the rate a text such as "60" names.
const std::vector<int> &videorates();
std::optional<int> parsevideorate(const QString &text);
