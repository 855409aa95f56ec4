// GStreamer behind the video export, in a module of its own
// (libquillane_gst.so beside the program) loaded the first time an export
// needs it: linked into the program, GStreamer and the score of libraries it
// brings were loaded at every start, a good part of the time before the
// editor's window appears.
//
// Only Qt and standard types cross this line, so the module needs nothing of
// the program.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

constexpr int videofps = 30; // unless another rate is chosen
constexpr int videoaudiorate = 48000;

// What the export needs to know of a movie before it plays it.
struct MovieInfo {
  std::int64_t nanoseconds = 0;
  QSize size; // as it is shown: square pixels
};

// Encodes pictures (RGB32, of the started size) and interleaved 16-bit
// stereo sound at videoaudiorate into a file, one video frame at a time.
class VideoEncoder {
public:
  virtual ~VideoEncoder() = default;
  // Why a video in the container the extension names ("mp4" or "webm")
  // cannot be made here (an unknown extension, a missing plugin), or nothing.
  virtual QString check(const std::string &extension, QSize size) = 0;
  // Starts writing path in the container the extension names, fps frames
  // a second; an error text when it cannot.
  virtual QString start(const std::string &extension, QSize size, int fps,
                        const std::string &path) = 0;
  // Video frame number frame: its picture and its 1/fps second of sound.
  // A picture the same as the frame before's costs next to nothing. Waits
  // while the encoder is behind; false once the encoding stopped (error()
  // tells why).
  virtual bool push(const QImage &picture, const std::vector<std::int16_t> &sound,
                    std::int64_t frame) = 0;
  // An error the encoding met since the last push, or nothing.
  virtual QString error() = 0;
  // Ends the file and waits until it is written; an error text when not.
  virtual QString finish() = 0;
};

// A movie decoded picture by picture, scaled by GStreamer on its own
// threads, a few pictures ahead at most.
class MoviePictures {
public:
  virtual ~MoviePictures() = default;
  // Starts decoding the movie's pictures scaled to size; false when it
  // cannot be played.
  virtual bool open(const std::string &nativepath, QSize size) = 0;
  // The picture on screen at the given time since the movie began.
  virtual const QImage &pictureat(std::int64_t nanoseconds) = 0;
  virtual bool failed() const = 0;
};

// A sound decoded as it is read, on GStreamer's threads a little ahead:
// interleaved 16-bit stereo at videoaudiorate.
class SoundStream {
public:
  virtual ~SoundStream() = default;
  // Starts decoding; false when the file has no sound GStreamer can decode.
  virtual bool open(const std::string &nativepath) = 0;
  // The next frames (left and right samples) into out; fewer only at the
  // end.
  virtual std::size_t read(std::int16_t *out, std::size_t frames) = 0;
};

struct GstModule {
  std::unique_ptr<VideoEncoder> (*makeencoder)();
  std::unique_ptr<MoviePictures> (*makemovie)();
  // A sound decoded to interleaved 16-bit stereo at videoaudiorate.
  std::optional<std::vector<std::int16_t>> (*decodesound)(const std::string &nativepath);
  // The movie's length and picture size, or nothing when it has no picture
  // GStreamer can decode.
  std::optional<MovieInfo> (*probemovie)(const std::string &nativepath);
  std::unique_ptr<SoundStream> (*makesoundstream)();
};

// The module's one entry point.
#define QUILLANE_GST_ENTRY "quillane_gstmodule"
using GetGstModule = const GstModule *(*)();
