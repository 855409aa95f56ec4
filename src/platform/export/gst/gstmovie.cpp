/*
 * Probes a movie for its length and shown size, and decodes its pictures in step with the times
 * asked for. Decoding runs in a GStreamer pipeline: decoder, converter, scaler, then an app sink
 * that the reader pulls from. The decoder's pads appear only once it runs, so onpad links them as
 * they come. Pictures already passed are not kept, so the times given to pictureat must not go
 * backwards within one opened movie.
 */
#include "platform/export/gst/gstmovie.h"

#include <QFileInfo>
#include <cstring>
#include <gst/app/gstappsink.h>
#include <gst/pbutils/pbutils.h>

#include "platform/export/gst/gstcommon.h"

namespace {
// Null for a path that is not an existing file. Otherwise the caller owns the string and must
// g_free it.
gchar *fileuri(const std::string &nativepath) {
  if (!QFileInfo(QString::fromStdString(nativepath)).isFile())
    return nullptr;
  return gst_filename_to_uri(nativepath.c_str(), nullptr);
}

// The decoder's picture goes to the scaler; its sound and anything else
// are taken and dropped (the export mixes the movie's sound itself).
void onpad(GstElement *, GstPad *pad, gpointer data) {
  auto *convert = static_cast<GstElement *>(data);
  // Current caps exist only once the pad has negotiated; before that, the query tells what the pad
  // can give. The first structure decides the kind.
  GstCaps *caps = gst_pad_get_current_caps(pad);
  if (!caps)
    caps = gst_pad_query_caps(pad, nullptr);
  const GstStructure *format = gst_caps_get_structure(caps, 0);
  const bool video = g_str_has_prefix(gst_structure_get_name(format), "video/x-raw");
  // An AVI that gives no aspect (uncompressed pictures do) says -1/1, which
  // the converter refuses: its pixels are taken as square.
  gint parn = 1, pard = 1;
  // This writes only when the field is there, so a pad without an aspect keeps 1/1 and takes the
  // plain link below.
  gst_structure_get_fraction(format, "pixel-aspect-ratio", &parn, &pard);
  gst_caps_unref(caps);
  GstPad *sink = gst_element_get_static_pad(convert, "sink");
  if (video && !gst_pad_is_linked(sink) && (parn <= 0 || pard <= 0)) {
    // gst_element_get_parent gives a new reference, hence the unref of bin at the end of the
    // branch.
    auto *bin = GST_BIN(gst_element_get_parent(convert));
    GstElement *square = gst_element_factory_make("capssetter", nullptr);
    if (square) {
      GstCaps *squarecaps = gst_caps_from_string("video/x-raw,pixel-aspect-ratio=1/1");
      g_object_set(square, "caps", squarecaps, nullptr);
      gst_caps_unref(squarecaps);
      gst_bin_add(bin, square);
      gst_element_link(square, convert);
      // The element joins the running pipeline, so it takes the parent's state before the pad is
      // linked and data can reach it.
      gst_element_sync_state_with_parent(square);
      GstPad *squaresink = gst_element_get_static_pad(square, "sink");
      gst_pad_link(pad, squaresink);
      gst_object_unref(squaresink);
    }
    gst_object_unref(bin);
  } else if (video && !gst_pad_is_linked(sink)) {
    gst_pad_link(pad, sink);
  } else {
    auto *bin = GST_BIN(gst_element_get_parent(convert));
    GstElement *drop = gst_element_factory_make("fakesink", nullptr);
    g_object_set(drop, "sync", FALSE, nullptr);
    gst_bin_add(bin, drop);
    gst_element_sync_state_with_parent(drop);
    GstPad *dropsink = gst_element_get_static_pad(drop, "sink");
    gst_pad_link(pad, dropsink);
    gst_object_unref(dropsink);
    gst_object_unref(bin);
  }
  gst_object_unref(sink);
}

// Whether the movie's picture can be decoded: a missing decoder for its
// sound alone leaves a movie that plays without it.
bool playablepicture(GstDiscovererInfo *info) {
  const GstDiscovererResult result = gst_discoverer_info_get_result(info);
  if (result == GST_DISCOVERER_OK)
    return true;
  if (result != GST_DISCOVERER_MISSING_PLUGINS)
    return false;
  // Each entry names a missing element and its kind. One video decoder in the list refuses the
  // movie; a list of audio decoders alone, or no list, lets it pass.
  const gchar **missing = gst_discoverer_info_get_missing_elements_installer_details(info);
  for (; missing && *missing; ++missing)
    if (std::strstr(*missing, "|decoder-video/"))
      return false;
  return true;
}

// Waits this long for a picture before taking the movie as stopped: a
// decoder that hangs must not hang the export.
constexpr GstClockTime patience = 10 * GST_SECOND;
} // namespace

// Gives nothing for a path that is no file, an undecodable picture, an unknown or zero length, an
// empty size or a still image. The length is in nanoseconds.
std::optional<MovieInfo> gstprobemovie(const std::string &nativepath) {
  initgstreamer();
  gchar *uri = fileuri(nativepath);
  if (!uri)
    return std::nullopt;
  GstDiscoverer *discoverer = gst_discoverer_new(patience, nullptr);
  if (!discoverer) {
    g_free(uri);
    return std::nullopt;
  }
  GstDiscovererInfo *info = gst_discoverer_discover_uri(discoverer, uri, nullptr);
  g_free(uri);
  std::optional<MovieInfo> movie;
  if (info && playablepicture(info)) {
    GList *videos = gst_discoverer_info_get_video_streams(info);
    const GstClockTime duration = gst_discoverer_info_get_duration(info);
    if (videos && duration != GST_CLOCK_TIME_NONE && duration > 0) {
      auto *v = GST_DISCOVERER_VIDEO_INFO(videos->data);
      const int width = int(gst_discoverer_video_info_get_width(v));
      const int height = int(gst_discoverer_video_info_get_height(v));
      // An AVI that gives no aspect says -1/1 (uncompressed pictures do).
      const auto parn = gint(gst_discoverer_video_info_get_par_num(v));
      const auto pard = gint(gst_discoverer_video_info_get_par_denom(v));
      if (width > 0 && height > 0 && !gst_discoverer_video_info_is_image(v)) {
        // The width is stretched to square pixels and the height kept: 720 wide at 16/15 gives
        // 768. The product is taken in 64 bits so that it cannot overflow an int.
        movie = MovieInfo{
            std::int64_t(duration),
            QSize(parn > 0 && pard > 0 ? int(gint64(width) * parn / pard) : width, height)};
      }
    }
    gst_discoverer_stream_info_list_free(videos);
  }
  if (info)
    gst_discoverer_info_unref(info);
  gst_object_unref(discoverer);
  return movie;
}

namespace {
// All that one opened movie holds. The sink is not released here because the pipeline owns it once
// it is added. The pipeline must be set to NULL before its last reference goes; this also stops
// its threads.
struct Pipeline {
  GstElement *pipeline = nullptr;
  GstElement *sink = nullptr;
  GstBus *bus = nullptr;
  GstSample *waiting = nullptr; // decoded, its time not come yet
  // Time of the first stamped picture. Times asked for count from here, as a movie's stamps need
  // not start at zero.
  std::optional<GstClockTime> first;

  ~Pipeline() {
    if (waiting)
      gst_sample_unref(waiting);
    if (bus)
      gst_object_unref(bus);
    if (pipeline) {
      gst_element_set_state(pipeline, GST_STATE_NULL);
      gst_object_unref(pipeline);
    }
  }
};

class GstMovie : public MoviePictures {
public:
  bool open(const std::string &nativepath, QSize size) override {
    initgstreamer();
    // The former movie goes first, so a failed open leaves neither its pipeline nor its picture
    // behind.
    pipeline_.reset();
    current_ = QImage();
    ended_ = failed_ = false;
    gchar *uri = fileuri(nativepath);
    if (!uri)
      return false;
    auto p = std::make_unique<Pipeline>();
    p->pipeline = gst_pipeline_new(nullptr);
    GstElement *decode = gst_element_factory_make("uridecodebin", nullptr);
    GstElement *convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement *scale = gst_element_factory_make("videoscale", nullptr);
    p->sink = gst_element_factory_make("appsink", nullptr);
    // These elements are in no bin yet, so each one made must be released here. The sink is then
    // cleared so that no stale pointer stays.
    if (!decode || !convert || !scale || !p->sink) {
      g_free(uri);
      for (GstElement *e : {decode, convert, scale, p->sink})
        if (e)
          gst_object_unref(e);
      p->sink = nullptr;
      return false;
    }
    g_object_set(decode, "uri", uri, nullptr);
    g_free(uri);
    // BGRx in memory is what QImage's Format_RGB32 holds on a little-endian machine, so the
    // pictures need no further conversion.
    GstCaps *caps = gst_caps_new_simple(
        "video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, size.width(), "height",
        G_TYPE_INT, size.height(), "pixel-aspect-ratio", GST_TYPE_FRACTION, 1, 1, nullptr);
    // A few pictures ahead, no more: the decoder waits for the export.
    g_object_set(p->sink, "caps", caps, "sync", FALSE, "max-buffers", 3, "drop", FALSE, nullptr);
    gst_caps_unref(caps);
    // The bin owns the elements from here on, and the early returns below leave the cleanup to
    // Pipeline's destructor.
    gst_bin_add_many(GST_BIN(p->pipeline), decode, convert, scale, p->sink, nullptr);
    if (!gst_element_link_many(convert, scale, p->sink, nullptr))
      return false;
    // Connected before the pipeline starts, or the first pads could be missed.
    g_signal_connect(decode, "pad-added", G_CALLBACK(onpad), convert);
    p->bus = gst_element_get_bus(p->pipeline);
    if (gst_element_set_state(p->pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE)
      return false;
    pipeline_ = std::move(p);
    // The first picture, or the error that the movie cannot be played.
    pictureat(0);
    if (current_.isNull()) {
      pipeline_.reset();
      return false;
    }
    return true;
  }

  // Takes every picture whose time has come and keeps the last. With pictures at 0, 40 and 80 ms,
  // asking for 50 ms takes the first two and leaves the third in waiting for a later call.
  const QImage &pictureat(std::int64_t nanoseconds) override {
    while (pipeline_ && !ended_) {
      Pipeline &p = *pipeline_;
      if (!p.waiting) {
        p.waiting = gst_app_sink_try_pull_sample(GST_APP_SINK(p.sink), patience);
        if (!p.waiting) {
          ended_ = true;
          // No sample means the end, an error or a wait that ran out. Only a true end of stream
          // without an error on the bus counts as success. Either way ended_ stops later calls
          // from waiting again.
          failed_ = !gst_app_sink_is_eos(GST_APP_SINK(p.sink));
          if (GstMessage *m = gst_bus_pop_filtered(p.bus, GST_MESSAGE_ERROR)) {
            failed_ = true;
            gst_message_unref(m);
          }
          break;
        }
      }
      GstBuffer *buffer = gst_sample_get_buffer(p.waiting);
      // A picture without a time is taken at once.
      const GstClockTime pts = buffer ? GST_BUFFER_PTS(buffer) : GST_CLOCK_TIME_NONE;
      if (pts != GST_CLOCK_TIME_NONE) {
        if (!p.first)
          p.first = pts;
        // A millisecond's grace for times rounded to the movie's frame rate.
        if (std::int64_t(pts - *p.first) > nanoseconds + GST_MSECOND && !current_.isNull())
          break;
      }
      GstStructure *st = gst_caps_get_structure(gst_sample_get_caps(p.waiting), 0);
      int width = 0, height = 0;
      gst_structure_get_int(st, "width", &width);
      gst_structure_get_int(st, "height", &height);
      GstMapInfo map;
      if (buffer && width > 0 && height > 0 && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
        // The row length comes from the buffer's size: 640×480 gives 1228800 / 480 = 2560 bytes,
        // just 640 × 4. Shorter rows are refused and the former picture stays. The copy is needed
        // because the mapped memory is gone after the unmap.
        const qsizetype stride = qsizetype(map.size / gsize(height));
        if (stride >= width * 4)
          current_ = QImage(map.data, width, height, stride, QImage::Format_RGB32).copy();
        gst_buffer_unmap(buffer, &map);
      }
      gst_sample_unref(p.waiting);
      p.waiting = nullptr;
    }
    return current_;
  }

  bool failed() const override { return failed_; }

private:
  std::unique_ptr<Pipeline> pipeline_;
  QImage current_;
  bool ended_ = false, failed_ = false;
};
} // namespace

std::unique_ptr<MoviePictures> gstmakemovie() {
  return std::make_unique<GstMovie>();
}
