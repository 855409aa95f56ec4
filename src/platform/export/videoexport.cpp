#include "platform/export/videoexport.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "core/avistreams.h"
#include "core/fit.h"
#include "core/ownfiles.h"
#include "core/show/reveal.h"
#include "core/show/showtimeline.h"
#include "platform/export/gstlibrary.h"
#include "platform/export/moviereader.h"
#include "platform/picture/pictureload.h"
#include "platform/show/showpainter.h"
#include "platform/show/showstyle.h"
#include "platform/system/materialfile.h"
#include "platform/text/sjiscodec.h"

namespace {
// --- the frame drawing -----------------------------------------------------

// A video frame as the show's window would show it at the same moment,
// drawn by the show's own painter.
class FrameCanvas {
public:
  FrameCanvas(QSize size, QColor background) : background_(background) {
    // A 4K video is drawn like a screen at twice the scale; the tiles stay
    // 16 pixels, as on such a screen.
    scale_ = std::max(1.0, size.height() / 1080.0);
    topoffset_ = qRound(showtopoffset * scale_);
    painter_.drawcaptionbar(scale_);
    painter_.resize(size, 1, background_);
  }

  QSize size() const { return painter_.units(); }
  double scale() const { return scale_; }
  QSize fitarea() const {
    const FitSize area = showarea(size().width(), size().height(), topoffset_);
    return QSize(area.width, area.height);
  }

  // A frame change: the background, the caption line, and the picture's
  // reveal started (none for an empty picture).
  void begin(const QImage &picture, QSize natural, int pattern, const QString &caption) {
    painter_.fill(background_);
    painter_.setcaption(caption);
    painter_.prepare({picture, natural}, topoffset_, true, pattern);
  }
  // A frame change by effect, from the frame as it stands.
  void change(const QImage &picture, QSize natural, const EffectPlan &plan,
              const QString &caption) {
    painter_.setcaption(caption);
    painter_.change({picture, natural}, topoffset_, true, plan);
  }
  void effectat(std::int64_t ms) { painter_.effectat(ms); }

  // The reveal clock's ticks up to count since the frame change.
  void advance(std::int64_t count) {
    while (ticks_ < count && painter_.reveal().effect() != Reveal::none) {
      ++ticks_;
      painter_.tick(topoffset_);
    }
    ticks_ = count;
  }
  void resetticks() { ticks_ = 0; }

  // A movie's picture, where a picture of its size would stand.
  void drawmovie(const QImage &picture) { painter_.drawmovie(picture, topoffset_); }

  const QImage &image() const { return painter_.image(); }

private:
  ShowPainter painter_;
  QColor background_;
  double scale_ = 1;
  int topoffset_ = showtopoffset;
  std::int64_t ticks_ = 0;
};

// A movie that cannot be played shows the movie picture instead. When the
// file names a picture codec that GStreamer could not decode, the warning
// names the codec and not the frame: one warning however many frames
// play the movie.
QString movieinstead(const TimelineFrame &f) {
  const auto streams = readavistreamsfile(materialfile(f.sound));
  if (streams && streams->picturecodec)
    return QStringLiteral(
               "動画 %1 の映像 (形式 %2) はこの環境では復号できないため静止画 %3 で表しました")
        .arg(fromcp932(f.sound), QString::fromStdString(picturecodecname(*streams->picturecodec)),
             QString::fromLatin1(avibmp));
  return QStringLiteral("コマ %1 の動画 %2 は再生できないため静止画 %3 で表しました")
      .arg(f.n)
      .arg(fromcp932(f.sound), QString::fromLatin1(avibmp));
}

// The show puts the mascot where a picture cannot be read; the video does
// too, and says so.
QString pictureinstead(const TimelineFrame &f, const std::string &path) {
  const QString name = fromcp932(f.image);
  return QFileInfo::exists(fromnative(path))
             ? QStringLiteral("コマ %1 の画像 %2 は読めないため %3 で表しました")
                   .arg(f.n)
                   .arg(name, QString::fromLatin1(mascotbmp))
             : QStringLiteral("コマ %1 の画像 %2 が見つからないため %3 で表しました")
                   .arg(f.n)
                   .arg(name, QString::fromLatin1(mascotbmp));
}

// The size a movie is shown at: fitted into the area below the caption bar
// like a picture, and enlarged at most as far as the show's movie window
// (640×480 on a screen the size of the video) enlarges it.
QSize movieshown(QSize natural, QSize area, double scale) {
  if (natural.isEmpty())
    return natural;
  const double fit =
      std::min(double(area.width()) / natural.width(), double(area.height()) / natural.height());
  const double window = std::min(640 * scale / natural.width(), 480 * scale / natural.height());
  const double factor = std::min(fit, std::max(1.0, window));
  return QSize(std::max(1, int(natural.width() * factor)),
               std::max(1, int(natural.height() * factor)));
}

struct LoadedPicture {
  QImage image;
  QSize natural;
  QString warning;
};

LoadedPicture loadframepicture(const TimelineFrame &f, const VideoExportSettings &s,
                               QSize fitarea) {
  LoadedPicture loaded;
  std::string path;
  if (f.movie) {
    return loaded; // decoded while it is encoded
  } else if (!f.image.empty()) {
    path = materialfile(f.image);
  } else if (ismovieframe(f.sound)) {
    path = s.homedir + avibmp;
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
  if (!f.image.empty())
    loaded.warning = pictureinstead(f, path);
  try {
    const PictureRegion r = loadshowpicture(s.homedir + mascotbmp, s.size, fitarea);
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

class Export {
public:
  Export(const SlideTable &t, const VideoExportSettings &s, const VideoExportProgress &progress)
      : t_(t), s_(s), progress_(progress) {}

  VideoExportResult run() {
    const GstModule *gst = gstmodule();
    if (!gst)
      return fail(QStringLiteral("動画の書き出しを始められません: %1").arg(gstmoduleerror()));
    if (std::find(videorates().begin(), videorates().end(), s_.fps) == videorates().end())
      return fail(QStringLiteral("動画は毎秒 30 か 60 コマで書き出します"));
    encoder_ = gst->makeencoder();
    const std::string extension = lowercaseextension(s_.output);
    if (const QString error = encoder_->check(extension, s_.size); !error.isEmpty())
      return fail(error);
    if (!maketemporary())
      return result_;
    if (!plan())
      return fail(QStringLiteral("書き出すコマがありません"));
    if (const QString error = encoder_->start(extension, s_.size, s_.fps, temporary_);
        !error.isEmpty())
      return fail(error);
    if (!encode())
      return result_;
    return finish();
  }

private:
  VideoExportResult fail(const QString &error) {
    stoppipeline();
    if (!temporary_.empty())
      std::remove(temporary_.c_str());
    result_.ok = false;
    result_.error = error;
    return result_;
  }

  void stoppipeline() { encoder_.reset(); }

  // A warning is given once, however many frames it applies to.
  void warn(const QString &warning) {
    if (!warning.isEmpty() && !result_.warnings.contains(warning))
      result_.warnings << warning;
  }

  bool maketemporary() {
    const QFileInfo out(QString::fromStdString(s_.output));
    QTemporaryFile file(out.absolutePath() + QStringLiteral("/.") + out.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    file.setAutoRemove(false);
    if (!file.open()) {
      fail(QStringLiteral("フォルダ %1 に書き込めません: %2")
               .arg(QDir::toNativeSeparators(out.absolutePath()), file.errorString()));
      return false;
    }
    temporary_ = file.fileName().toStdString();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
  }

  bool plan() {
    const SoundLength length = [this](const std::string &path) -> std::optional<std::int64_t> {
      auto found = sounds_.find(path);
      if (found == sounds_.end())
        found = sounds_.emplace(path, decodesound(materialfile(path))).first;
      if (!found->second)
        return std::nullopt;
      return static_cast<std::int64_t>(found->second->size() / 2);
    };
    const SoundLength movielength = [this](const std::string &path) -> std::optional<std::int64_t> {
      auto found = movies_.find(path);
      if (found == movies_.end())
        found = movies_.emplace(path, probemovie(materialfile(path))).first;
      if (!found->second)
        return std::nullopt;
      return found->second->nanoseconds * videoaudiorate / 1'000'000'000;
    };
    const std::uint32_t seed = s_.seed ? *s_.seed : std::random_device()();
    timeline_ = planshow(t_, s_.from, s_.to, length, movielength, videoaudiorate, seed);
    motiondice_.seed(seed ^ 0x4b42u); // the motions apart from the patterns
    result_.onepass = timeline_.onepass;
    for (const std::string &path : timeline_.unplayed)
      if (!ismovieframe(path)) // a movie's own warning tells of it
        result_.warnings
            << QStringLiteral("音 %1 は読めないため入れませんでした").arg(fromcp932(path));
    // A movie whose sound cannot be decoded plays without it, and says why.
    std::set<std::string> movies;
    for (const SoundClip &c : timeline_.clips)
      if (ismovieframe(c.path) && !sounds_.contains(c.path) && movies.insert(c.path).second &&
          !streamsound(materialfile(c.path))) {
        const auto streams = readavistreamsfile(materialfile(c.path));
        if (streams && streams->soundformat)
          warn(QStringLiteral(
                   "動画 %1 の音 (形式 %2) はこの環境では復号できないため入れませんでした")
                   .arg(fromcp932(c.path),
                        QString::fromStdString(soundformatname(*streams->soundformat))));
      }
    // Only the sounds the video plays stay in memory. A movie's length came
    // from its pictures: its sound is decoded as it plays.
    for (auto it = sounds_.begin(); it != sounds_.end();) {
      const bool used = std::any_of(timeline_.clips.begin(), timeline_.clips.end(),
                                    [&](const SoundClip &c) { return c.path == it->first; });
      it = used && it->second ? std::next(it) : sounds_.erase(it);
    }
    return timeline_.length > 0;
  }

  // The sound of video frame f: the clips playing then, summed.
  std::vector<std::int16_t> sound(std::int64_t f) {
    const std::int64_t perframe = videoaudiorate / s_.fps;
    const std::int64_t from = f * perframe, to = from + perframe;
    std::vector<std::int32_t> sum(std::size_t(perframe * 2), 0);
    while (firstclip_ < timeline_.clips.size() &&
           timeline_.clips[firstclip_].start + timeline_.clips[firstclip_].length <= from)
      streams_.erase(firstclip_++);
    for (std::size_t i = firstclip_; i < timeline_.clips.size(); ++i) {
      const SoundClip &c = timeline_.clips[i];
      if (c.start >= to)
        break;
      const auto found = sounds_.find(c.path);
      if (found == sounds_.end()) {
        mixstream(i, from, to, sum);
        continue;
      }
      if (!found->second)
        continue;
      const std::vector<std::int16_t> &pcm = *found->second;
      // A movie's sound may end a little before its pictures.
      const std::int64_t begin = std::max(from, c.start),
                         end = std::min(
                             {to, c.start + c.length, c.start + std::int64_t(pcm.size() / 2)});
      for (std::int64_t s = begin; s < end; ++s) {
        const std::size_t in = std::size_t((s - c.start) * 2), out = std::size_t((s - from) * 2);
        sum[out] += pcm[in];
        sum[out + 1] += pcm[in + 1];
      }
    }
    std::vector<std::int16_t> samples(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
      samples[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    return samples;
  }

  // Clip i's samples from..to added to sum, from its movie decoded as it
  // plays (the clips of a frame come in order of time).
  void mixstream(std::size_t i, std::int64_t from, std::int64_t to,
                 std::vector<std::int32_t> &sum) {
    const SoundClip &c = timeline_.clips[i];
    auto found = streams_.find(i);
    if (found == streams_.end())
      found = streams_.emplace(i, ClipStream{streamsound(materialfile(c.path)), 0}).first;
    ClipStream &clip = found->second;
    const std::int64_t begin = std::max(from, c.start), end = std::min(to, c.start + c.length);
    if (!clip.stream || end <= begin)
      return;
    std::vector<std::int16_t> pcm(std::size_t(end - begin) * 2);
    // Samples before begin (none but when a clip starts within a frame) go by.
    while (clip.read < begin - c.start) {
      const std::size_t skip = std::size_t(
          std::min<std::int64_t>(begin - c.start - clip.read, std::int64_t(pcm.size() / 2)));
      const std::size_t got = clip.stream->read(pcm.data(), skip);
      clip.read += std::int64_t(got);
      if (got < skip)
        return;
    }
    // A movie's sound may end a little before its pictures.
    const std::size_t got = clip.stream->read(pcm.data(), std::size_t(end - begin));
    clip.read += std::int64_t(got);
    const std::size_t out = std::size_t(begin - from) * 2;
    for (std::size_t s = 0; s < got * 2; ++s)
      sum[out + s] += pcm[s];
  }

  // The video frame that shows the moment at sample, to the nearest.
  std::int64_t videoframe(std::int64_t sample) const {
    return (sample * s_.fps + videoaudiorate / 2) / videoaudiorate;
  }

  // A movie frame begins: its movie decoded as it is encoded, or the movie
  // picture when it cannot be played.
  bool startmovie(const TimelineFrame &frame, FrameCanvas &canvas, MovieReader &movie) {
    const auto info = movies_.find(frame.sound);
    const QSize size = info != movies_.end() && info->second
                           ? movieshown(info->second->size, canvas.fitarea(), canvas.scale())
                           : QSize();
    if (!size.isEmpty() && movie.open(materialfile(frame.sound), size))
      return true;
    TimelineFrame still = frame;
    still.movie = false;
    still.image.clear();
    const LoadedPicture picture =
        loadframepicture(still, s_, effectfitarea(canvas.fitarea(), s_.transition));
    warn(picture.warning);
    startframe(canvas, frame, picture, Reveal::columns);
    return false;
  }

  // A frame change to the picture: its reveal, or the effect.
  void startframe(FrameCanvas &canvas, const TimelineFrame &frame, const LoadedPicture &picture,
                  int pattern) {
    const QString caption = fromcp932(frame.comment);
    if (s_.transition == Transition::tiles) {
      canvas.begin(picture.image, picture.natural, pattern, caption);
      return;
    }
    EffectPlan plan = effectplan(s_.transition, frame.length * 1000 / videoaudiorate);
    plan.seed = static_cast<std::uint32_t>(motiondice_());
    canvas.change(picture.image, picture.natural, plan, caption);
  }

  bool encode() {
    FrameCanvas canvas(s_.size, s_.background);
    const QSize fitarea = effectfitarea(canvas.fitarea(), s_.transition);
    const std::int64_t total = videoframe(timeline_.length);
    result_.frames = total;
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
        if (segment + 1 < timeline_.frames.size())
          next = load(segment + 1);
        warn(picture.warning);
        const TimelineFrame &frame = timeline_.frames[segment];
        // The movie picture of a frame without a picture of its own is
        // revealed too; a movie itself begins on a clear screen.
        movie.reset();
        if (frame.movie)
          canvas.begin(QImage(), QSize(), Reveal::columns, fromcp932(frame.comment));
        else
          startframe(canvas, frame, picture, frame.pattern ? frame.pattern : Reveal::columns);
        if (frame.movie) {
          movie = std::make_unique<MovieReader>();
          if (!startmovie(frame, canvas, *movie))
            movie.reset();
        }
        canvas.resetticks();
        segmentstart = f;
        ++segment;
      }
      if (movie) {
        const std::int64_t at = (f - segmentstart) * 1'000'000'000 / s_.fps;
        canvas.drawmovie(movie->pictureat(at));
        if (movie->failed()) {
          movie.reset();
          result_.warnings << QStringLiteral("コマ %1 の動画 %2 は途中から読めませんでした")
                                  .arg(timeline_.frames[segment - 1].n)
                                  .arg(fromcp932(timeline_.frames[segment - 1].sound));
        }
      } else if (s_.transition == Transition::tiles) {
        // The reveal ticks every 10 ms of video time: 10/3 ticks a frame.
        canvas.advance((f - segmentstart) * 100 / s_.fps);
      } else {
        canvas.effectat((f - segmentstart) * 1000 / s_.fps);
      }
      if (!encoder_->push(canvas.image(), sound(f), f)) {
        fail(encoder_->error());
        return false;
      }
      if (progress_ && !progress_(f + 1, total)) {
        result_.cancelled = true;
        fail(QStringLiteral("中止しました"));
        return false;
      }
    }
    return true;
  }

  VideoExportResult finish() {
    if (const QString error = encoder_->finish(); !error.isEmpty())
      return fail(error);
    stoppipeline();
    if (std::rename(temporary_.c_str(), s_.output.c_str()) != 0)
      return fail(QStringLiteral("%1 に書き込めません").arg(fromnative(s_.output)));
    temporary_.clear();
    result_.ok = true;
    return result_;
  }

  const SlideTable &t_;
  const VideoExportSettings &s_;
  const VideoExportProgress &progress_;
  VideoExportResult result_;
  ShowTimeline timeline_;
  std::map<std::string, std::optional<std::vector<std::int16_t>>> sounds_;
  std::map<std::string, std::optional<MovieInfo>> movies_;
  struct ClipStream {
    std::unique_ptr<SoundStream> stream; // none when the movie has no sound
    std::int64_t read = 0;               // samples taken since the clip's start
  };
  std::map<std::size_t, ClipStream> streams_; // by clip, those playing
  std::size_t firstclip_ = 0;
  std::mt19937 motiondice_; // each frame's Ken Burns motion
  std::string temporary_;
  std::unique_ptr<VideoEncoder> encoder_;
};
} // namespace

std::optional<std::vector<std::int16_t>> decodesound(const std::string &nativepath) {
  const GstModule *gst = gstmodule();
  return gst ? gst->decodesound(nativepath) : std::nullopt;
}

const std::vector<QSize> &videosizes() {
  static const std::vector<QSize> sizes{{1280, 720}, {1920, 1080}, {3840, 2160}};
  return sizes;
}

std::optional<QSize> parsevideosize(const QString &text) {
  for (const QSize &size : videosizes())
    if (text == QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))
      return size;
  return std::nullopt;
}

const std::vector<int> &videorates() {
  static const std::vector<int> rates{30, 60};
  return rates;
}

std::optional<int> parsevideorate(const QString &text) {
  for (const int rate : videorates())
    if (text == QString::number(rate))
      return rate;
  return std::nullopt;
}

VideoExportResult exportvideo(const SlideTable &t, const VideoExportSettings &settings,
                              const VideoExportProgress &progress) {
  return Export(t, settings, progress).run();
}
