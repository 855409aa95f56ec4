/*
 * Turns a slide table into an mp4 or webm file: pictures are drawn in software and encoded,
 * together with their mixed sound, by a GStreamer pipeline. exportvideo hands over to Export,
 * whose run picks the pipeline for the file extension, reserves a temporary file, plans the
 * timeline, encodes and finishes. For each video frame encode draws on a FrameCanvas and pushes
 * one picture buffer and one sound buffer with matching timestamps. Sounds are decoded into memory
 * by decodesound while the plan is made, since the plan needs their lengths. The output name is
 * only taken by a rename at the end, so a failed or cancelled export leaves an earlier file there
 * as it was.
 */
#include "platform/videoexport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryFile>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <gst/app/gstappsink.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <map>
#include <memory>
#include <mutex>
#include <random>

#include "core/fit.h"
#include "core/reveal.h"
#include "core/showtimeline.h"
#include "platform/moviereader.h"
#include "platform/pictureload.h"
#include "platform/sjiscodec.h"

namespace {
// Both the export and decodesound start here, in whichever order they are called; call_once also
// makes a second thread wait until the first has finished initialising.
void initgstreamer() {
  static std::once_flag once;
  std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

// Owns a GStreamer object reference.
struct Unref {
  void operator()(gpointer object) const { gst_object_unref(object); }
};
using GstPtr = std::unique_ptr<GstElement, Unref>;
using BusPtr = std::unique_ptr<GstBus, Unref>;

// Uses the message up: the text is copied out, then the error and the message are released, so a
// caller must not touch the message afterwards.
QString takeerror(GstMessage *message) {
  GError *error = nullptr;
  gst_message_parse_error(message, &error, nullptr);
  QString text = QString::fromUtf8(error ? error->message : "GStreamer error");
  g_clear_error(&error);
  gst_message_unref(message);
  return text;
}

bool hasfactory(const char *name) {
  GstElementFactory *factory = gst_element_factory_find(name);
  if (!factory)
    return false;
  gst_object_unref(factory);
  return true;
}

// --- decoding a sound into memory -----------------------------------------

struct DecodeLinks {
  GstElement *pipeline = nullptr;
  GstElement *convert = nullptr;
  // Set on a GStreamer streaming thread while decodesound's loop reads it, hence atomic.
  std::atomic<bool> allpads{false}; // the decoder has shown every stream
};

void onallpads(GstElement *, gpointer data) {
  static_cast<DecodeLinks *>(data)->allpads = true;
}

// Called by the decoder for each stream it finds. The first audio stream goes to the converter;
// others get a sink of their own, so that no stream is left without a place to flow to.
void ondecodedpad(GstElement *, GstPad *pad, gpointer data) {
  auto *links = static_cast<DecodeLinks *>(data);
  // The pad may not have settled on a format yet; the formats it could offer then serve as well,
  // because only the media type of the first one is looked at.
  GstCaps *caps = gst_pad_get_current_caps(pad);
  if (!caps)
    caps = gst_pad_query_caps(pad, nullptr);
  const gchar *kind = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  const bool audio = g_str_has_prefix(kind, "audio/");
  gst_caps_unref(caps);
  GstPad *sink = gst_element_get_static_pad(links->convert, "sink");
  if (audio && !gst_pad_is_linked(sink)) {
    gst_pad_link(pad, sink);
  } else {
    // A movie's picture, or a second sound track: taken and dropped.
    GstElement *drop = gst_element_factory_make("fakesink", nullptr);
    // Without sync the sink discards data at once instead of at playing speed, which would hold up
    // the decoding of the sound.
    g_object_set(drop, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(links->pipeline), drop);
    // An element added to a running pipeline starts out stopped and would not accept data until it
    // is brought to its parent's state.
    gst_element_sync_state_with_parent(drop);
    GstPad *dropsink = gst_element_get_static_pad(drop, "sink");
    gst_pad_link(pad, dropsink);
    gst_object_unref(dropsink);
  }
  gst_object_unref(sink);
}

// --- the frame drawing -----------------------------------------------------

// A video frame as the show's window would show it at the same moment.
class FrameCanvas {
public:
  FrameCanvas(QSize size, QColor background)
      : canvas_(size, QImage::Format_RGB32), background_(background) {
    // A 4K video is drawn like a screen at twice the scale; the tiles stay
    // 16 pixels, as on such a screen.
    scale_ = std::max(1.0, size.height() / 1080.0);
    // At a height of 2160 the scale is 2, which gives an offset of 64 and a font of 54 pixels. At
    // 720 the lower bound of 1 applies, and they stay at 32 and 27.
    topoffset_ = qRound(32 * scale_);
    font_ = QFont(QString::fromUtf8("ＭＳ ゴシック"));
    font_.setPixelSize(qRound(27 * scale_));
    font_.setBold(true);
    canvas_.fill(background_);
  }

  QSize size() const { return canvas_.size(); }
  double scale() const { return scale_; }
  QSize fitarea() const {
    const FitSize area = showarea(canvas_.width(), canvas_.height(), topoffset_);
    return QSize(area.width, area.height);
  }

  // A frame change: the background, the caption line, and the picture's
  // reveal started (none for an empty picture).
  void begin(const QImage &picture, QSize natural, int pattern, const QString &caption) {
    canvas_.fill(background_);
    // The old reveal ends even if no new one starts; otherwise advance would go on stepping it
    // over an empty picture.
    reveal_.stop();
    caption_ = caption;
    picture_ = picture;
    if (!picture_.isNull()) {
      // Transparent parts are blended with the background once, here, so that drawtiles can copy
      // opaque pixels in the canvas's own format. The painter is a temporary and has ended before
      // flat is assigned.
      if (picture_.hasAlphaChannel() || picture_.format() != QImage::Format_RGB32) {
        QImage flat(picture_.size(), QImage::Format_RGB32);
        flat.fill(background_);
        QPainter(&flat).drawImage(0, 0, picture_);
        picture_ = flat;
      }
      reveal_.start(natural.width(), natural.height(), pattern);
    }
    drawbar();
  }

  // The reveal clock's ticks up to count since the frame change.
  void advance(std::int64_t count) {
    // count is the total since the frame change, not a step, and ticks_ remembers how far the
    // reveal has come. At 30 frames a second encode asks for 3, 6 and 10 on the first three frames
    // after the change, so the reveal takes 3, 3 and 4 steps. The tiles of each step are drawn
    // before the next step replaces them.
    bool drawn = false;
    while (ticks_ < count && reveal_.effect() != Reveal::none) {
      ++ticks_;
      tiles_.clear();
      reveal_.step(tiles_);
      drawtiles();
      drawn = drawn || !tiles_.empty();
    }
    ticks_ = count;
    if (drawn)
      drawbar(); // the bar stands above the picture, as the panel does
  }
  void resetticks() { ticks_ = 0; }

  // A movie's picture, where a picture of its size would stand.
  void drawmovie(const QImage &picture) {
    // Without a new picture the canvas is left alone, so the one drawn before stays in the video.
    if (picture.isNull())
      return;
    const Offsets at = revealoffsets(canvas_.width(), canvas_.height(), picture.width(),
                                     picture.height(), topoffset_);
    QPainter(&canvas_).drawImage(at.a, at.b, picture);
    drawbar();
  }

  const QImage &image() const { return canvas_; }

private:
  void drawtiles() {
    if (tiles_.empty())
      return;
    const Offsets at = revealoffsets(canvas_.width(), canvas_.height(), reveal_.picw(),
                                     reveal_.pich(), topoffset_);
    QPainter painter(&canvas_);
    for (const Tile &t : tiles_) {
      // The reveal runs over the natural size, which the loaded image need not fill. A tile
      // reaching past the image is first painted in the background colour, then the part that
      // exists is drawn over it. With an image 100 pixels wide, a tile covering columns 96 to 111
      // gets 4 columns of picture and 12 of background.
      const QRect source(t.source.left, t.source.top, t.source.width(), t.source.height());
      const QRect inside = source & picture_.rect();
      if (inside != source)
        painter.fillRect(source.translated(at.a, at.b), background_);
      if (!inside.isEmpty())
        painter.drawImage(inside.topLeft() + QPoint(at.a, at.b), picture_, inside);
    }
  }

  // The caption bar: the panel in the background colour (black on black),
  // the caption line from 70 pixels to the right edge, white with blue text,
  // or black with white text on a black background.
  void drawbar() {
    const bool black = background_ == QColor(Qt::black);
    QPainter painter(&canvas_);
    // The bar is taller than the caption line: at scale 1 it is 40 pixels against 34, which leaves
    // a strip of 6 pixels in the background colour under the line.
    const int barheight = qRound(40 * scale_);
    painter.fillRect(QRect(0, 0, canvas_.width(), barheight), background_);
    const QRect line(qRound(70 * scale_), 0, canvas_.width() - qRound(70 * scale_),
                     qRound(34 * scale_));
    painter.fillRect(line, black ? Qt::black : Qt::white);
    painter.setPen(black ? Qt::white : Qt::blue);
    painter.setFont(font_);
    painter.drawText(line.adjusted(qRound(2 * scale_), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     caption_);
  }

  QImage canvas_, picture_;
  QColor background_;
  QFont font_;
  QString caption_;
  double scale_ = 1;
  int topoffset_ = 32;
  Reveal reveal_;
  std::vector<Tile> tiles_;
  std::int64_t ticks_ = 0;
};

// A movie that cannot be played shows the movie picture instead.
QString movieinstead(const TimelineFrame &f) {
  return QStringLiteral("コマ %1 の動画 %2 は再生できないため静止画 avi.bmp で表しました")
      .arg(f.n)
      .arg(fromcp932(f.sound));
}

// The size a movie is shown at: fitted into the area below the caption bar
// like a picture, and enlarged at most as far as the show's movie window
// (640×480 on a screen the size of the video) enlarges it.
QSize movieshown(QSize natural, QSize area, double scale) {
  // Keeps the divisions below away from zero; startmovie takes an empty size as a movie that
  // cannot be played.
  if (natural.isEmpty())
    return natural;
  const double fit =
      std::min(double(area.width()) / natural.width(), double(area.height()) / natural.height());
  const double window = std::min(640 * scale / natural.width(), 480 * scale / natural.height());
  // The window's factor never shrinks a movie, only the area does. With an area of 1920×1000 and
  // scale 1, a 320×240 movie has a fit of 4.17 and a window factor of 2, so it is shown at
  // 640×480. A 1280×720 movie has a window factor of 0.5, raised to 1, and keeps its size.
  const double factor = std::min(fit, std::max(1.0, window));
  return QSize(std::max(1, int(natural.width() * factor)),
               std::max(1, int(natural.height() * factor)));
}

struct LoadedPicture {
  QImage image;
  QSize natural;
  QString warning;
};

// Runs on a worker thread for encode and directly for startmovie, so it only reads its arguments
// and returns what it found. A picture that fails to load is replaced by mascot.bmp, and if that
// fails too the image stays empty and the frame shows background and caption alone.
LoadedPicture loadframepicture(const TimelineFrame &f, const VideoExportSettings &s,
                               QSize fitarea) {
  LoadedPicture loaded;
  std::string path;
  if (f.movie) {
    return loaded; // decoded while it is encoded
  } else if (!f.image.empty()) {
    path = nativename(f.image);
  } else if (ismovieframe(f.sound)) {
    path = s.homedir + "avi.bmp";
    loaded.warning = movieinstead(f);
  } else {
    return loaded;
  }
  try {
    const PictureRegion r = loadshowpicture(path, s.size, fitarea);
    loaded.image = r.image;
    loaded.natural = r.natural;
    return loaded;
  } catch (const std::exception &) {
  }
  try {
    const PictureRegion r = loadshowpicture(s.homedir + "mascot.bmp", s.size, fitarea);
    loaded.image = r.image;
    loaded.natural = r.natural;
  } catch (const std::exception &) {
  }
  return loaded;
}

// --- the encoding pipeline -------------------------------------------------

std::string lowercaseextension(const std::string &path) {
  return QFileInfo(QString::fromStdString(path)).suffix().toLower().toStdString();
}

// The pipeline for a container, or an error naming what is missing.
std::string pipelinetext(const std::string &extension, QSize size, QString &error) {
  // Only the first missing element is reported, because a filled error is not overwritten. The
  // function still returns a pipeline text in that case, so the caller has to look at error first.
  const auto need = [&error](const char *name) {
    if (!hasfactory(name) && error.isEmpty())
      error = QStringLiteral("GStreamer の要素 %1 がありません（プラグインを入れてください）")
                  .arg(QString::fromLatin1(name));
  };
  for (const char *name :
       {"appsrc", "queue", "videoconvert", "audioconvert", "audioresample", "filesink"})
    need(name);
  // run finds the sources and the file sink again by the names video, audio and sink, so these
  // must stay the same in both texts. The queues give the two branches threads of their own, so
  // that one can go on while the muxer waits for the other.
  const std::string video = "appsrc name=video ! queue ! videoconvert n-threads=2 ! ";
  const std::string audio = "appsrc name=audio ! queue ! audioconvert ! audioresample ! ";
  const int pixels = size.width() * size.height();
  if (extension == "mp4") {
    need("x264enc");
    need("mp4mux");
    need("h264parse");
    // If neither AAC encoder is installed, voaacenc is the one named in the error.
    const char *aac = hasfactory("avenc_aac") ? "avenc_aac" : "voaacenc";
    need(aac);
    // x264enc takes its bit rate in kilobits a second: 1920×1080 has 2073600 pixels, which gives
    // 5184, and 1280×720 gives 2304. The lower bound keeps small videos from being starved.
    return video + "x264enc speed-preset=veryfast key-int-max=300 bitrate=" +
           std::to_string(std::clamp(pixels / 400, 1500, 40000)) +
           " ! video/x-h264,profile=high ! h264parse ! queue ! mp4mux name=mux ! filesink "
           "name=sink " +
           audio + aac + " bitrate=192000 ! queue ! mux.";
  }
  if (extension == "webm") {
    need("vp9enc");
    need("webmmux");
    need("opusenc");
    // vp9enc counts in bits a second, hence the different formula: 1920×1080 gives 4147200. With
    // lag-in-frames=0 the encoder does not hold frames back to look ahead.
    return video +
           "vp9enc deadline=1 cpu-used=8 threads=2 row-mt=true lag-in-frames=0 "
           "keyframe-max-dist=300 "
           "end-usage=vbr target-bitrate=" +
           std::to_string(std::clamp(pixels * 2, 1000000, 40000000)) +
           " ! queue ! webmmux name=mux ! filesink name=sink " + audio +
           "opusenc bitrate=128000 ! queue ! mux.";
  }
  error = QStringLiteral("動画の形式は拡張子 .mp4 か .webm で選んでください");
  return {};
}

// One export from start to end. It is made for a single run, because the result, the plan and the
// position in the clips are kept in members and are not reset.
class Export {
public:
  Export(const SlideTable &t, const VideoExportSettings &s, const VideoExportProgress &progress)
      : t_(t), s_(s), progress_(progress) {}

  VideoExportResult run() {
    initgstreamer();
    const std::string extension = lowercaseextension(s_.output);
    QString error;
    const std::string text = pipelinetext(extension, s_.size, error);
    if (!error.isEmpty())
      return fail(error);
    // maketemporary has already gone through fail, so result_ holds its error.
    if (!maketemporary())
      return result_;
    if (!plan())
      return fail(QStringLiteral("書き出すコマがありません"));

    GError *parseerror = nullptr;
    // Parsing can report an error and still return a partly built pipeline. pipeline_ takes it in
    // either case, so that it is released, and the error alone decides.
    pipeline_.reset(gst_parse_launch(text.c_str(), &parseerror));
    if (parseerror) {
      const QString message = QString::fromUtf8(parseerror->message);
      g_clear_error(&parseerror);
      return fail(message);
    }
    GstPtr sink(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "sink"));
    // The file sink opens its file when the pipeline starts, so the location has to be set before
    // that.
    g_object_set(sink.get(), "location", temporary_.c_str(), nullptr);
    video_.reset(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "video"));
    audio_.reset(gst_bin_get_by_name(GST_BIN(pipeline_.get()), "audio"));
    setupsources();
    // The bus must be at hand before the pipeline starts, since buserror reads the reason for a
    // failed start from it.
    bus_.reset(gst_element_get_bus(pipeline_.get()));
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
      return fail(buserror(QStringLiteral("動画の書き出しを始められません")));

    // Whoever made encode return false has called fail before, so the result is complete and the
    // temporary file is gone.
    if (!encode())
      return result_;
    return finish();
  }

private:
  // The one way out for errors and for cancelling. The pipeline is stopped first, which closes the
  // file, and then the unfinished file is removed. Warnings and the cancelled flag already in
  // result_ are kept.
  VideoExportResult fail(const QString &error) {
    stoppipeline();
    if (!temporary_.empty())
      std::remove(temporary_.c_str());
    result_.ok = false;
    result_.error = error;
    return result_;
  }

  // fail may come here before a pipeline exists. Elements have to be back in the NULL state before
  // their last reference is dropped.
  void stoppipeline() {
    if (pipeline_)
      gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
  }

  bool maketemporary() {
    // The temporary file lies in the folder of the output, so that the rename in finish stays
    // within one file system. For show.mp4 it is named .show.mp4, a random part and .part.
    const QFileInfo out(QString::fromStdString(s_.output));
    QTemporaryFile file(out.absolutePath() + QStringLiteral("/.") + out.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    // The file must outlive this object, because the pipeline writes to it by name later; fail or
    // the rename takes care of it from here on.
    file.setAutoRemove(false);
    if (!file.open()) {
      fail(QStringLiteral("フォルダ %1 に書き込めません: %2")
               .arg(QDir::toNativeSeparators(out.absolutePath()), file.errorString()));
      return false;
    }
    temporary_ = file.fileName().toStdString();
    // Temporary files are created for the owner alone, and the rename would carry that over to the
    // finished video.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
  }

  bool plan() {
    // Gives the planner a sound's length in sample moments: the decoded values are interleaved
    // stereo, so 1000 values are 500 moments. The result is kept even when it is empty, so an
    // unreadable sound is tried only once here and its samples need no second decoding.
    const SoundLength length = [this](const std::string &path) -> std::optional<std::int64_t> {
      auto found = sounds_.find(path);
      if (found == sounds_.end())
        found = sounds_.emplace(path, decodesound(nativename(path))).first;
      if (!found->second)
        return std::nullopt;
      return static_cast<std::int64_t>(found->second->size() / 2);
    };
    const SoundLength movielength = [this](const std::string &path) -> std::optional<std::int64_t> {
      auto found = movies_.find(path);
      if (found == movies_.end())
        found = movies_.emplace(path, probemovie(nativename(path))).first;
      if (!found->second)
        return std::nullopt;
      // Converts nanoseconds to sample moments; the GStreamer function multiplies in a wider type,
      // where a plain 64-bit product could overflow on a long movie.
      return gst_util_uint64_scale(guint64(found->second->nanoseconds), videoaudiorate, GST_SECOND);
    };
    const std::uint32_t seed = s_.seed ? *s_.seed : std::random_device()();
    timeline_ = planshow(t_, s_.from, s_.to, length, movielength, videoaudiorate, seed);
    result_.onepass = timeline_.onepass;
    for (const std::string &path : timeline_.unplayed)
      if (!ismovieframe(path)) // a movie's own warning tells of it
        result_.warnings
            << QStringLiteral("音 %1 は読めないため入れませんでした").arg(fromcp932(path));
    // A movie's length came from its pictures: its sound is decoded now.
    for (const SoundClip &c : timeline_.clips)
      if (!sounds_.contains(c.path))
        sounds_.emplace(c.path, decodesound(nativename(c.path)));
    // Only the sounds the video plays stay in memory.
    for (auto it = sounds_.begin(); it != sounds_.end();) {
      // erase returns the following entry, which keeps the loop valid while it removes. Sounds
      // that could not be decoded go as well, and soundbuffer passes over clips it finds no sound
      // for.
      const bool used = std::any_of(timeline_.clips.begin(), timeline_.clips.end(),
                                    [&](const SoundClip &c) { return c.path == it->first; });
      it = used && it->second ? std::next(it) : sounds_.erase(it);
    }
    return timeline_.length > 0;
  }

  void setupsources() {
    // BGRx is how QImage::Format_RGB32 lies in memory on a little-endian machine, and 32-bit rows
    // have no padding, so a canvas can be handed over byte for byte. Size and format must match
    // FrameCanvas.
    GstCaps *videocaps = gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, s_.size.width(),
        "height", G_TYPE_INT, s_.size.height(), "framerate", GST_TYPE_FRACTION, videofps, 1,
        "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    GstCaps *audiocaps = gst_caps_new_simple(
        "audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout", G_TYPE_STRING, "interleaved",
        "rate", G_TYPE_INT, videoaudiorate, "channels", G_TYPE_INT, 2, nullptr);
    // Time format, because the buffers carry timestamps in nanoseconds from stamp.
    g_object_set(video_.get(), "caps", videocaps, "format", GST_FORMAT_TIME, nullptr);
    g_object_set(audio_.get(), "caps", audiocaps, "format", GST_FORMAT_TIME, nullptr);
    gst_caps_unref(videocaps);
    gst_caps_unref(audiocaps);
  }

  // Does not wait. The specific error from the bus is preferred, and the fallback text is used
  // when there is none.
  QString buserror(const QString &fallback) {
    if (GstMessage *m = gst_bus_pop_filtered(bus_.get(), GST_MESSAGE_ERROR))
      return takeerror(m);
    return fallback;
  }

  // Waits while the encoder is behind, so that a few frames at most wait in
  // memory; an error downstream ends the wait (a blocking push would wait
  // for ever on a pipeline that stopped).
  bool push(GstElement *source, GstBuffer *buffer, guint64 waiting) {
    // waiting is the number of bytes that may still be queued before another buffer is added. For
    // 1920×1080 a frame has 8294400 bytes and encode allows two of them. The wait for an error
    // message, 2 ms at a time, also serves as the pause between two looks at the level. On an
    // error the buffer is still ours and is released here.
    while (gst_app_src_get_current_level_bytes(GST_APP_SRC(source)) > waiting) {
      if (GstMessage *m =
              gst_bus_timed_pop_filtered(bus_.get(), GST_MSECOND * 2, GST_MESSAGE_ERROR)) {
        gst_buffer_unref(buffer);
        fail(takeerror(m));
        return false;
      }
    }
    // The source takes over the buffer even when it refuses it, so it must not be released after
    // this call.
    if (gst_app_src_push_buffer(GST_APP_SRC(source), buffer) == GST_FLOW_OK)
      return true;
    fail(buserror(QStringLiteral("動画の書き出しが止まりました")));
    return false;
  }

  // Copies the pixels, so the canvas can be drawn on for the next frame while the encoder still
  // works on this one.
  GstBuffer *framebuffer(const QImage &image, std::int64_t f) {
    const gsize bytes = gsize(image.sizeInBytes());
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, image.constBits(), bytes);
    stamp(buffer, f);
    return buffer;
  }

  // The duration is the distance to the next frame's rounded start, not a fixed value, so rounding
  // leaves neither gaps nor overlaps. At 30 frames a second, frame 1 starts at 33333333 ns and
  // lasts 33333333 ns, while frame 2 starts at 66666666 ns and lasts 33333334 ns.
  static void stamp(GstBuffer *buffer, std::int64_t f) {
    const GstClockTime at = gst_util_uint64_scale(guint64(f), GST_SECOND, videofps);
    GST_BUFFER_PTS(buffer) = at;
    GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(guint64(f + 1), GST_SECOND, videofps) - at;
  }

  // The sound of video frame f: the clips playing then, summed.
  GstBuffer *soundbuffer(std::int64_t f) {
    // The sample rate has to be a multiple of the frame rate, or the sound would slowly drift from
    // the pictures. A rate of 48000 at 30 frames a second would give 1600 moments a frame.
    constexpr std::int64_t perframe = videoaudiorate / videofps;
    const std::int64_t from = f * perframe, to = from + perframe;
    // Summed in 32 bits and limited only at the end, so clips can overlap without wrapping: 30000
    // and 10000 become 32767. With no clip playing the zeros go out as silence, and the sound
    // stream has no holes.
    std::vector<std::int32_t> sum(std::size_t(perframe * 2), 0);
    // firstclip_ only moves forward, so frames have to be asked for in rising order. The break
    // further down relies on the clips being sorted by their start.
    while (firstclip_ < timeline_.clips.size() &&
           timeline_.clips[firstclip_].start + timeline_.clips[firstclip_].length <= from)
      ++firstclip_;
    for (std::size_t i = firstclip_; i < timeline_.clips.size(); ++i) {
      const SoundClip &c = timeline_.clips[i];
      if (c.start >= to)
        break;
      const auto found = sounds_.find(c.path);
      if (found == sounds_.end() || !found->second)
        continue;
      const std::vector<std::int16_t> &pcm = *found->second;
      // A movie's sound may end a little before its pictures.
      const std::int64_t begin = std::max(from, c.start),
                         end = std::min(
                             {to, c.start + c.length, c.start + std::int64_t(pcm.size() / 2)});
      // Positions are counted in moments and doubled for the two channels. For a clip starting at
      // 1000 and a buffer starting at 1600, moment 1600 is read from index 1200 and added at index
      // 0. A clip that has already ended gives an empty range.
      for (std::int64_t s = begin; s < end; ++s) {
        const std::size_t in = std::size_t((s - c.start) * 2), out = std::size_t((s - from) * 2);
        sum[out] += pcm[in];
        sum[out + 1] += pcm[in + 1];
      }
    }
    GstBuffer *buffer = gst_buffer_new_allocate(nullptr, sum.size() * 2, nullptr);
    GstMapInfo map;
    gst_buffer_map(buffer, &map, GST_MAP_WRITE);
    auto *samples = reinterpret_cast<std::int16_t *>(map.data);
    for (std::size_t i = 0; i < sum.size(); ++i)
      samples[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    gst_buffer_unmap(buffer, &map);
    stamp(buffer, f);
    return buffer;
  }

  // The video frame that shows the moment at sample, to the nearest.
  static std::int64_t videoframe(std::int64_t sample) {
    return (sample * videofps + videoaudiorate / 2) / videoaudiorate;
  }

  // A movie frame begins: its movie decoded as it is encoded, or the movie
  // picture when it cannot be played.
  bool startmovie(const TimelineFrame &frame, FrameCanvas &canvas, MovieReader &movie) {
    // A failed probe, an empty size and a reader that does not open are treated alike: false is
    // returned, and encode drops the reader and lets the still picture's reveal run.
    const auto info = movies_.find(frame.sound);
    const QSize size = info != movies_.end() && info->second
                           ? movieshown(info->second->size, canvas.fitarea(), canvas.scale())
                           : QSize();
    if (!size.isEmpty() && movie.open(nativename(frame.sound), size))
      return true;
    // With movie and image cleared in a copy, loadframepicture goes by the sound name and picks
    // the movie picture along with its warning. The begin below replaces the empty one encode has
    // just done for this frame.
    TimelineFrame still = frame;
    still.movie = false;
    still.image.clear();
    const LoadedPicture picture = loadframepicture(still, s_, canvas.fitarea());
    result_.warnings << picture.warning;
    canvas.begin(picture.image, picture.natural, Reveal::columns, fromcp932(frame.comment));
    return false;
  }

  bool encode() {
    FrameCanvas canvas(s_.size, s_.background);
    const QSize fitarea = canvas.fitarea();
    const std::int64_t total = videoframe(timeline_.length);
    result_.frames = total;
    // The worker gets references into timeline_ and s_, so neither may change while it runs. A
    // future from std::async waits in its destructor, so leaving encode early does not pull them
    // away from it.
    const auto load = [this, fitarea](std::size_t i) {
      return std::async(std::launch::async, loadframepicture, std::cref(timeline_.frames[i]),
                        std::cref(s_), fitarea);
    };
    std::future<LoadedPicture> next = load(0);
    std::size_t segment = 0;
    std::int64_t segmentstart = 0;
    std::unique_ptr<MovieReader> movie;
    for (std::int64_t f = 0; f < total; ++f) {
      // A frame shorter than a video frame (a movie of a moment) is passed.
      while (segment < timeline_.frames.size() &&
             f >= videoframe(timeline_.frames[segment].start)) {
        // The next frame's picture decodes while this one is encoded.
        const LoadedPicture picture = next.get();
        // After the last frame no new load is started. The spent future is not asked again, since
        // segment then equals the number of frames and ends the loop.
        if (segment + 1 < timeline_.frames.size())
          next = load(segment + 1);
        if (!picture.warning.isEmpty())
          result_.warnings << picture.warning;
        const TimelineFrame &frame = timeline_.frames[segment];
        // The movie picture of a frame without a picture of its own is
        // revealed too.
        canvas.begin(picture.image, picture.natural,
                     frame.pattern ? frame.pattern : Reveal::columns, fromcp932(frame.comment));
        movie.reset();
        if (frame.movie) {
          movie = std::make_unique<MovieReader>();
          if (!startmovie(frame, canvas, *movie))
            movie.reset();
        }
        // begin leaves the tick count alone. With the old count still standing, advance would take
        // the new picture's first ticks as already done.
        canvas.resetticks();
        segmentstart = f;
        ++segment;
      }
      if (movie) {
        // Time within the movie in nanoseconds: 15 video frames after its start, at 30 a second,
        // this is 500000000.
        const std::int64_t at =
            std::int64_t(gst_util_uint64_scale(guint64(f - segmentstart), GST_SECOND, videofps));
        canvas.drawmovie(movie->pictureat(at));
        // segment already points at the next frame, hence the - 1 in the warning. With the reader
        // gone and no reveal started for a movie frame, the last picture drawn stays until the
        // next frame change.
        if (movie->failed()) {
          movie.reset();
          result_.warnings << QStringLiteral("コマ %1 の動画 %2 は途中から読めませんでした")
                                  .arg(timeline_.frames[segment - 1].n)
                                  .arg(fromcp932(timeline_.frames[segment - 1].sound));
        }
      } else {
        // The reveal ticks every 10 ms of video time: 10/3 ticks a frame.
        canvas.advance((f - segmentstart) * 100 / videofps);
      }
      const guint64 framebytes = guint64(canvas.image().sizeInBytes());
      // Picture and sound of one frame go in together, so neither stream runs far ahead of the
      // other at the muxer. When push fails it has already recorded the error.
      if (!push(video_.get(), framebuffer(canvas.image(), f), framebytes * 2) ||
          !push(audio_.get(), soundbuffer(f), 1 << 20))
        return false;
      // Picks up an error of the encoder right away, even while the sources still accept buffers.
      if (GstMessage *m = gst_bus_pop_filtered(bus_.get(), GST_MESSAGE_ERROR)) {
        fail(takeerror(m));
        return false;
      }
      // The callback runs after each frame with the number done, and returning false cancels. The
      // flag tells a cancelled export from a failed one, as both end in fail.
      if (progress_ && !progress_(f + 1, total)) {
        result_.cancelled = true;
        fail(QStringLiteral("中止しました"));
        return false;
      }
    }
    return true;
  }

  VideoExportResult finish() {
    // Both sources have to end, because the muxer completes the file only when each of its inputs
    // has. The wait has no time limit, since the encoders may still have queued frames to work
    // through.
    gst_app_src_end_of_stream(GST_APP_SRC(video_.get()));
    gst_app_src_end_of_stream(GST_APP_SRC(audio_.get()));
    GstMessage *m = gst_bus_timed_pop_filtered(bus_.get(), GST_CLOCK_TIME_NONE,
                                               GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    if (m && GST_MESSAGE_TYPE(m) == GST_MESSAGE_ERROR)
      return fail(takeerror(m));
    if (m)
      gst_message_unref(m);
    // Stopping closes the file, so the rename moves a complete one into place.
    stoppipeline();
    if (std::rename(temporary_.c_str(), s_.output.c_str()) != 0)
      return fail(QStringLiteral("%1 に書き込めません").arg(fromnative(s_.output)));
    temporary_.clear();
    result_.ok = true;
    return result_;
  }

  // Only references are kept, so the table, the settings and the callback must outlive the export.
  const SlideTable &t_;
  const VideoExportSettings &s_;
  const VideoExportProgress &progress_;
  VideoExportResult result_;
  ShowTimeline timeline_;
  // Keyed by the path as the timeline spells it, not by the native name. An empty value marks a
  // sound that could not be decoded.
  std::map<std::string, std::optional<std::vector<std::int16_t>>> sounds_;
  std::map<std::string, std::optional<MovieInfo>> movies_;
  std::size_t firstclip_ = 0;
  std::string temporary_;
  GstPtr pipeline_, video_, audio_;
  BusPtr bus_;
};
} // namespace

// Decodes a whole file into interleaved 16-bit stereo at videoaudiorate, the layout soundbuffer
// adds up. Nothing is returned for a missing file, a decoding error, or a file with no sound in
// it.
std::optional<std::vector<std::int16_t>> decodesound(const std::string &nativepath) {
  initgstreamer();
  if (!QFileInfo(QString::fromStdString(nativepath)).isFile())
    return std::nullopt;
  GError *error = nullptr;
  gchar *uri = gst_filename_to_uri(nativepath.c_str(), &error);
  if (!uri) {
    g_clear_error(&error);
    return std::nullopt;
  }
  GstPtr pipeline(gst_pipeline_new(nullptr));
  GstElement *decode = gst_element_factory_make("uridecodebin", nullptr);
  GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
  GstElement *resample = gst_element_factory_make("audioresample", nullptr);
  GstElement *sink = gst_element_factory_make("appsink", nullptr);
  if (!decode || !convert || !resample || !sink) {
    g_free(uri);
    return std::nullopt;
  }
  g_object_set(decode, "uri", uri, nullptr);
  g_free(uri);
  GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                                      G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT,
                                      videoaudiorate, "channels", G_TYPE_INT, 2, nullptr);
  // Without sync the samples arrive as fast as they can be decoded, not at playing speed.
  g_object_set(sink, "caps", caps, "sync", FALSE, nullptr);
  gst_caps_unref(caps);
  gst_bin_add_many(GST_BIN(pipeline.get()), decode, convert, resample, sink, nullptr);
  // The decoder is left out here because its pads appear only once it has looked into the file;
  // ondecodedpad makes that link.
  gst_element_link_many(convert, resample, sink, nullptr);
  // The callbacks keep a pointer to this local, so the pipeline has to be stopped before the
  // function returns.
  DecodeLinks links;
  links.pipeline = pipeline.get();
  links.convert = convert;
  g_signal_connect(decode, "pad-added", G_CALLBACK(ondecodedpad), &links);
  g_signal_connect(decode, "no-more-pads", G_CALLBACK(onallpads), &links);
  GstPad *convertsink = gst_element_get_static_pad(convert, "sink");

  std::vector<std::int16_t> pcm;
  bool ok = gst_element_set_state(pipeline.get(), GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE;
  GstBus *bus = gst_element_get_bus(pipeline.get());
  // Counts pulls in a row that brought nothing. Each waits up to a tenth of a second, so about ten
  // seconds of silence from the decoder count as failure, and any sample starts the count again. A
  // file whose streams are all known and include no sound is given up without that wait.
  int idle = 0;
  while (ok) {
    if (GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink), GST_SECOND / 10)) {
      idle = 0;
      GstBuffer *buffer = gst_sample_get_buffer(sample);
      GstMapInfo map;
      if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        const auto *samples = reinterpret_cast<const std::int16_t *>(map.data);
        pcm.insert(pcm.end(), samples, samples + map.size / 2);
        gst_buffer_unmap(buffer, &map);
      }
      gst_sample_unref(sample);
      continue;
    }
    // Asked only after a pull came back empty, so samples still queued are not lost at the end.
    if (gst_app_sink_is_eos(GST_APP_SINK(sink)))
      break;
    if (GstMessage *m = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR)) {
      gst_message_unref(m);
      ok = false;
    }
    // A file without sound (a silent movie) never reaches the sink.
    if ((links.allpads && !gst_pad_is_linked(convertsink)) || ++idle > 100)
      ok = false;
  }
  gst_object_unref(convertsink);
  gst_object_unref(bus);
  // Ends the streaming threads, after which no callback can reach links any more.
  gst_element_set_state(pipeline.get(), GST_STATE_NULL);
  if (!ok || pcm.empty())
    return std::nullopt;
  return pcm;
}

const std::vector<QSize> &videosizes() {
  static const std::vector<QSize> sizes{{1280, 720}, {1920, 1080}, {3840, 2160}};
  return sizes;
}

// Only the exact spelling of an offered size is taken: "1920x1080" is accepted, while "1920X1080"
// or a size not in the list gives nothing.
std::optional<QSize> parsevideosize(const QString &text) {
  for (const QSize &size : videosizes())
    if (text == QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))
      return size;
  return std::nullopt;
}

// Returns only when the export has ended; progress is called on the calling thread in the
// meantime.
VideoExportResult exportvideo(const SlideTable &t, const VideoExportSettings &settings,
                              const VideoExportProgress &progress) {
  return Export(t, settings, progress).run();
}
