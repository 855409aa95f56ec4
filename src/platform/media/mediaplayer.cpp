#include "platform/media/mediaplayer.h"

#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <cstdio>

#include "core/apperror.h"
#include "core/avistreams.h"
#include "core/show/reveal.h"
#include "core/sld0.h"
#include "platform/media/mediabackend.h"
#include "platform/media/quietaudio.h"
#include "platform/system/materialfile.h"
#include "platform/system/modulepath.h"
#include "platform/text/sjiscodec.h"

namespace {
constexpr const char *modulename = "libquillane_media.so";

// Loaded once and kept for the whole run: backends made from it may live
// until the program ends.
MakeMediaBackend loadmodule() {
  static const MakeMediaBackend make = []() -> MakeMediaBackend {
    QLibrary module(modulepath(QString::fromLatin1(modulename)));
    if (!module.load()) {
      std::fprintf(stderr, "quillane: no sound or movie: %s\n", qPrintable(module.errorString()));
      return nullptr;
    }
    return reinterpret_cast<MakeMediaBackend>(module.resolve(QUILLANE_MEDIA_ENTRY));
  }();
  return make;
}
} // namespace

MediaPlayer::MediaPlayer(QWidget *moviehost) : QObject(moviehost), moviehost_(moviehost) {}

MediaPlayer::~MediaPlayer() = default;

MediaBackend *MediaPlayer::backend() {
  if (backend_ || tried_)
    return backend_.get();
  tried_ = true;
  // Made on first use: starting the media backend (GStreamer, the sound
  // server or ALSA probing) costs the program's start a good part of its
  // time, and nothing plays before a show.
  quietaudiolibrary();
  const MakeMediaBackend make = loadmodule();
  if (!make)
    return nullptr;
  MediaEvents events;
  // "Done" only ever comes from a play of the open file that ran to its end.
  events.ended = [this] {
    if (opened_ && playing_ && !failed_)
      done_ = true;
    playing_ = false;
  };
  events.loaded = [this] {
    if (opened_)
      tellundecodable();
  };
  events.failed = [this] {
    if (opened_)
      tellundecodable();
    failed_ = true;
    playing_ = false;
    done_ = false;
  };
  // A movie frame's file is shown only once the backend finds a picture in
  // it: a sound that merely passes the AVI test (a WAV in a folder named
  // sound.arc) plays without a black box over the show.
  events.video = [this] {
    if (opened_ && movie_ && backend_)
      backend_->showmovie(moviebox());
  };
  backend_.reset(make(std::move(events), moviehost_));
  return backend_.get();
}

void MediaPlayer::open(const std::string &filename) {
  close();
  filename_ = filename;
  // Bare names are relative to the current folder, as when they were chosen.
  const QFileInfo file(QString::fromStdString(materialfile(filename)));
  if (!file.isFile() || !file.isReadable())
    throw cannotopen(filename, ArgText::cp932);
  movie_ = ismovieframe(filename);
  MediaBackend *media = backend();
  failed_ = media == nullptr;
  opened_ = true;
  path_ = file.absoluteFilePath();
  if (media)
    media->setsource(path_, movie_);
}

void MediaPlayer::play() {
  if (!opened_ || failed_)
    throw AppError("ﾌｧｲﾙ %s を再生できません", filename_, ArgText::cp932);
  done_ = false;
  playing_ = true;
  backend_->play();
}

void MediaPlayer::close() {
  // Only a play cut short says so; closing a player that plays nothing
  // leaves the last play's result as it was.
  if (playing_)
    done_ = false;
  playing_ = false;
  opened_ = false;
  if (backend_)
    backend_->stop();
}

QRect MediaPlayer::moviebox() const {
  const QSize box = QSize(640, 480).boundedTo(moviehost_->size());
  const Offsets at = revealoffsets(moviehost_->width(), moviehost_->height(), box.width(),
                                   box.height(), movietop_ ? movietop_() : 0);
  return QRect(QPoint(at.a, at.b), box);
}

bool MediaPlayer::movieshown() const {
  return backend_ && backend_->movieshown();
}

QImage MediaPlayer::moviepicture() const {
  return backend_ && backend_->movieshown() ? backend_->moviepicture() : QImage();
}

bool MediaPlayer::hassound() const {
  return opened_ && backend_ && backend_->hassound();
}

void MediaPlayer::tellundecodable() {
  if (!backend_ || told_.contains(filename_))
    return;
  const auto streams = readavistreamsfile(QFile::encodeName(path_).toStdString());
  if (!streams)
    return;
  const QString name = fromcp932(filename_);
  QStringList lost;
  if (streams->picturecodec && !backend_->haspicture())
    lost << QStringLiteral("映像 (形式 %1)")
                .arg(QString::fromStdString(picturecodecname(*streams->picturecodec)));
  if (streams->soundformat && !backend_->hassound())
    lost << QStringLiteral("音 (形式 %1)")
                .arg(QString::fromStdString(soundformatname(*streams->soundformat)));
  if (lost.isEmpty())
    return;
  told_.insert(filename_);
  std::fprintf(stderr, "quillane: 動画 %s の%s はこの環境では復号できません\n", qPrintable(name),
               qPrintable(lost.join(QStringLiteral(" と"))));
}
