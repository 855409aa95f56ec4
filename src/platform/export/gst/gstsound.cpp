/*
 * Decodes the sound of a file to 16-bit interleaved stereo at videoaudiorate, either piece by
 * piece or whole. GStreamer's threads fill an app sink, fill() moves one buffer at a time into
 * pending_, and read() hands it out across buffer borders. The whole decode is a loop of reads on
 * the same stream class. The pad callbacks run on GStreamer's threads and use links_, so the
 * pipeline must stop before links_ is freed.
 */
#include "platform/export/gst/gstsound.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <gst/app/gstappsink.h>
#include <memory>

#include "platform/export/gst/gstcommon.h"
#include "platform/export/gst/gstmodule.h"

namespace {
// Shared by the callbacks and the reader. The pointers are borrowed from the stream, and the flag
// is atomic because one thread sets it while another reads it.
struct DecodeLinks {
  GstElement *pipeline = nullptr;
  GstElement *convert = nullptr;
  std::atomic<bool> allpads{false}; // the decoder has shown every stream
};

void onallpads(GstElement *, gpointer data) {
  static_cast<DecodeLinks *>(data)->allpads = true;
}

// Links the first audio pad to the converter; each other pad gets a sink of its own that discards
// its data.
void ondecodedpad(GstElement *, GstPad *pad, gpointer data) {
  auto *links = static_cast<DecodeLinks *>(data);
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
    g_object_set(drop, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(links->pipeline), drop);
    // The drop sink must be in the pipeline's state before data can reach it, so this comes before
    // the link.
    gst_element_sync_state_with_parent(drop);
    GstPad *dropsink = gst_element_get_static_pad(drop, "sink");
    gst_pad_link(pad, dropsink);
    gst_object_unref(dropsink);
  }
  gst_object_unref(sink);
}

} // namespace

namespace {
// A sound decoded on GStreamer's threads a few buffers ahead of its reader.
class GstSoundStream : public SoundStream {
public:
  ~GstSoundStream() override { close(); }

  // True only when the first samples are already decoded. After a failure the stream is closed and
  // can be opened again.
  bool open(const std::string &nativepath) override {
    initgstreamer();
    close();
    if (!QFileInfo(QString::fromStdString(nativepath)).isFile())
      return false;
    GError *error = nullptr;
    gchar *uri = gst_filename_to_uri(nativepath.c_str(), &error);
    if (!uri) {
      g_clear_error(&error);
      return false;
    }
    pipeline_.reset(gst_pipeline_new(nullptr));
    GstElement *decode = gst_element_factory_make("uridecodebin", nullptr);
    GstElement *convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement *resample = gst_element_factory_make("audioresample", nullptr);
    sink_ = gst_element_factory_make("appsink", nullptr);
    if (!decode || !convert || !resample || !sink_) {
      g_free(uri);
      // Not in the pipeline yet, so resetting the pipeline would not free them.
      for (GstElement *e : {decode, convert, resample, sink_})
        if (e)
          gst_object_unref(e);
      sink_ = nullptr;
      pipeline_.reset();
      return false;
    }
    g_object_set(decode, "uri", uri, nullptr);
    g_free(uri);
    GstCaps *caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "layout",
                                        G_TYPE_STRING, "interleaved", "rate", G_TYPE_INT,
                                        videoaudiorate, "channels", G_TYPE_INT, 2, nullptr);
    // A few buffers ahead, no more: a long movie's sound takes no more
    // memory than a short one's.
    g_object_set(sink_, "caps", caps, "sync", FALSE, "max-buffers", 8, "drop", FALSE, nullptr);
    gst_caps_unref(caps);
    gst_bin_add_many(GST_BIN(pipeline_.get()), decode, convert, resample, sink_, nullptr);
    gst_element_link_many(convert, resample, sink_, nullptr);
    // Made before the signals are connected, since the callbacks receive this raw pointer.
    links_ = std::make_unique<DecodeLinks>();
    links_->pipeline = pipeline_.get();
    links_->convert = convert;
    g_signal_connect(decode, "pad-added", G_CALLBACK(ondecodedpad), links_.get());
    g_signal_connect(decode, "no-more-pads", G_CALLBACK(onallpads), links_.get());
    // Holds a reference of its own, which close() releases. fill() uses it to see whether a sound
    // was ever linked.
    convertsink_ = gst_element_get_static_pad(convert, "sink");
    bus_.reset(gst_element_get_bus(pipeline_.get()));
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      close();
      return false;
    }
    // The first samples, or the news that there is no sound to decode.
    if (!fill()) {
      close();
      return false;
    }
    return true;
  }

  // Counts in frames of two values, left and right. Fewer frames than asked means the end or an
  // error. With 1000 values pending, a read of 700 frames takes 500, refills, and takes 200 more.
  std::size_t read(std::int16_t *out, std::size_t frames) override {
    std::size_t done = 0;
    while (done < frames) {
      if (at_ == pending_.size() && !fill())
        break;
      const std::size_t take = std::min((pending_.size() - at_) / 2, frames - done);
      std::copy_n(pending_.begin() + std::ptrdiff_t(at_), take * 2, out + done * 2);
      at_ += take * 2;
      done += take;
    }
    return done;
  }

private:
  // The next decoded buffer into pending_; false at the end or an error.
  bool fill() {
    pending_.clear();
    at_ = 0;
    int idle = 0;
    while (pipeline_) {
      // Waits a tenth of a second at most, so that the checks below get their turn while no data
      // comes.
      if (GstSample *sample = gst_app_sink_try_pull_sample(GST_APP_SINK(sink_), GST_SECOND / 10)) {
        GstBuffer *buffer = gst_sample_get_buffer(sample);
        GstMapInfo map;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
          const auto *samples = reinterpret_cast<const std::int16_t *>(map.data);
          // Four bytes make a stereo frame, and a broken last one is cut: 4098 bytes give 1024
          // frames, 2048 values. The count must stay even, or read() would be left with one value
          // it can never take.
          pending_.assign(samples, samples + map.size / 4 * 2);
          gst_buffer_unmap(buffer, &map);
        }
        gst_sample_unref(sample);
        if (!pending_.empty())
          return true;
        continue;
      }
      if (gst_app_sink_is_eos(GST_APP_SINK(sink_)))
        return false;
      if (GstMessage *m = gst_bus_pop_filtered(bus_.get(), GST_MESSAGE_ERROR)) {
        gst_message_unref(m);
        return false;
      }
      // A file without sound (a silent movie) never reaches the sink.
      if ((links_->allpads && !gst_pad_is_linked(convertsink_)) || ++idle > 100)
        return false;
    }
    return false;
  }

  // The NULL state comes first: it stops the threads that may still use links_. Harmless on a
  // stream never opened.
  void close() {
    if (convertsink_)
      gst_object_unref(convertsink_);
    convertsink_ = nullptr;
    if (pipeline_)
      gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    bus_.reset();
    pipeline_.reset();
    sink_ = nullptr;
    links_.reset();
    pending_.clear();
    at_ = 0;
  }

  GstPtr pipeline_;
  BusPtr bus_;
  GstElement *sink_ = nullptr; // owned by the pipeline
  GstPad *convertsink_ = nullptr;
  std::unique_ptr<DecodeLinks> links_;
  std::vector<std::int16_t> pending_; // decoded, not read yet from at_ on
  std::size_t at_ = 0;
};
} // namespace

std::unique_ptr<SoundStream> gstmakesoundstream() {
  return std::make_unique<GstSoundStream>();
}

// Grows the result by 16384 frames a turn and trims it to what came, so 40000 frames arrive as
// 16384, 16384 and 7232. The short read ends the loop. An error midway keeps the samples decoded
// until then.
std::optional<std::vector<std::int16_t>> gstdecodesound(const std::string &nativepath) {
  GstSoundStream stream;
  if (!stream.open(nativepath))
    return std::nullopt;
  std::vector<std::int16_t> pcm;
  constexpr std::size_t chunk = 1 << 14;
  for (;;) {
    const std::size_t at = pcm.size();
    pcm.resize(at + chunk * 2);
    const std::size_t got = stream.read(pcm.data() + at, chunk);
    pcm.resize(at + got * 2);
    if (got < chunk)
      break;
  }
  if (pcm.empty())
    return std::nullopt;
  return pcm;
}
