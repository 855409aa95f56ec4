#include "core/show/showtimeline.h"

#include <algorithm>
#include <map>
#include <random>
#include <utility>

#include "core/apperror.h"
#include "core/show/autoshow.h"

namespace {
// A player whose plays take as long as their sounds on the simulated clock;
// each play becomes a clip.
class ClockPlayer final : public Player {
public:
  ClockPlayer(const SoundLength &soundlength, const SoundLength &movielength,
              ShowTimeline &timeline, const std::int64_t &now)
      : soundlength_(soundlength), movielength_(movielength), timeline_(timeline), now_(now) {}

  void open(const std::string &filename) override {
    close();
    filename_ = filename;
    length_ = lengthof(filename);
    if (!length_)
      throw AppError("unplayable");
    open_ = true;
    spent_ = false;
  }
  void play() override {
    if (!open_)
      throw AppError("not open");
    cut();
    playing_ = true;
    started_ = true;
    current_ = timeline_.clips.size();
    timeline_.clips.push_back({filename_, now_, spent_ ? 0 : *length_});
  }
  // The movie frame on screen is leaving: the movie's sound ends with its
  // picture, so the repeat that the sound rules would start now is silent.
  void endmovie() { spent_ = true; }
  void close() override {
    cut();
    open_ = false;
    playing_ = false;
    closed_ = true;
  }
  bool done() const override {
    if (!playing_)
      return !closed_ && !started_;
    const SoundClip &c = timeline_.clips[current_];
    return now_ >= c.start + c.length;
  }
  const std::string &filename() const override { return filename_; }
  bool failed() const override { return false; }

  // A movie plays for the length of its pictures, silent or not; a movie
  // whose pictures cannot be decoded may still play its sound.
  std::optional<std::int64_t> lengthof(const std::string &path) {
    auto known = lengths_.find(path);
    if (known == lengths_.end()) {
      auto length = movielengthof(path);
      if (!length)
        length = positive(soundlength_(path));
      known = lengths_.emplace(path, length).first;
      if (!known->second)
        timeline_.unplayed.push_back(path);
    }
    return known->second;
  }
  std::optional<std::int64_t> movielengthof(const std::string &path) {
    if (!ismovieframe(path))
      return std::nullopt;
    auto known = movies_.find(path);
    if (known == movies_.end())
      known = movies_.emplace(path, positive(movielength_(path))).first;
    return known->second;
  }

private:
  static std::optional<std::int64_t> positive(std::optional<std::int64_t> length) {
    if (length && *length <= 0)
      return std::nullopt;
    return length;
  }
  // A play still running stops where the player is now.
  void cut() {
    if (playing_) {
      SoundClip &c = timeline_.clips[current_];
      c.length = std::clamp<std::int64_t>(now_ - c.start, 0, c.length);
      playing_ = false;
    }
  }

  const SoundLength &soundlength_;
  const SoundLength &movielength_;
  ShowTimeline &timeline_;
  const std::int64_t &now_;
  std::map<std::string, std::optional<std::int64_t>> lengths_, movies_;
  std::string filename_;
  std::optional<std::int64_t> length_;
  std::size_t current_ = 0;
  bool open_ = false, playing_ = false, closed_ = false, started_ = false, spent_ = false;
};

class TimelineView final : public ShowView {
public:
  TimelineView(const SlideTable &t, ShowTimeline &timeline, const std::int64_t &now,
               ClockPlayer &player, std::uint32_t seed)
      : t_(t), timeline_(timeline), now_(now), player_(player), random_(seed) {}

  void drawframe(int n) override { begin(n, pattern_(random_)); }
  // The clock names no frame here: the planner tells which one comes.
  void clearframe() override { begin(nextframe_, 0); }
  void setcaption(const std::string &) override {}
  void hideshow() override {}

  // The clock shows frame n next; a frame without a picture learns its
  // number from here.
  void expect(int n) { nextframe_ = n; }
  // Whether a frame came on screen since the last call.
  bool began() { return std::exchange(began_, false); }

private:
  void begin(int n, int pattern) {
    if (!timeline_.frames.empty() && timeline_.frames.back().start == now_)
      timeline_.frames.pop_back(); // replaced in the same second
    TimelineFrame f;
    f.n = n;
    f.start = now_;
    f.pattern = pattern;
    const gfileb &frame = t_[static_cast<std::size_t>(n)];
    f.image = frame.image;
    f.comment = frame.comment;
    f.sound = frame.sound;
    f.movie = player_.movielengthof(frame.sound).has_value();
    timeline_.frames.push_back(f);
    began_ = true;
  }

  const SlideTable &t_;
  ShowTimeline &timeline_;
  const std::int64_t &now_;
  ClockPlayer &player_;
  std::mt19937 random_;
  std::uniform_int_distribution<int> pattern_{1, 3};
  int nextframe_ = 0;
  bool began_ = false;
};
} // namespace

ShowTimeline planshow(const SlideTable &t, int from, int to, const SoundLength &soundlength,
                      const SoundLength &movielength, int rate, std::uint32_t seed) {
  ShowTimeline timeline;
  std::int64_t now = 0;
  ClockPlayer player(soundlength, movielength, timeline, now);
  // The desktop plays an mp3 main music once, beside the player.
  const ShellOpen desktop = [&](const std::string &path) {
    if (const auto length = player.lengthof(path))
      timeline.clips.push_back({path, now, *length});
  };
  TimelineView view(t, timeline, now, player, seed);
  AutoShow show(player, desktop, view);
  show.create(t);
  show.show(t);
  from = std::clamp(from, 1, maxframe);
  to = std::clamp(to, 1, maxframe);
  view.expect(from);
  // The first frame is on screen at Start even without a picture.
  if (t[static_cast<std::size_t>(from)].image.empty())
    view.clearframe();
  show.start(t, from, to);
  std::int64_t nexttick = rate;
  bool onmovie = false;
  // A movie frame that came on screen stays for its movie: the clock's next
  // tick, the one that changes the frame, comes when the movie ends.
  const auto holdmovie = [&] {
    if (!view.began() || !timeline.frames.back().movie)
      return;
    onmovie = true;
    show.secsleft = 1;
    nexttick = now + *player.movielengthof(timeline.frames.back().sound);
  };
  holdmovie();
  while (show.clockon()) {
    now = nexttick;
    // The tick that finishes the range ends one pass, endless or not.
    if (show.showpos > show.showend && show.secsleft - 1 <= 0) {
      timeline.onepass = showrepeats(t);
      break;
    }
    nexttick = now + rate;
    if (std::exchange(onmovie, false))
      player.endmovie();
    view.expect(show.showpos);
    show.tick(t, from);
    holdmovie();
  }
  player.close();
  timeline.length = now;
  for (std::size_t i = 0; i < timeline.frames.size(); ++i) {
    const std::int64_t end =
        i + 1 < timeline.frames.size() ? timeline.frames[i + 1].start : timeline.length;
    timeline.frames[i].length = end - timeline.frames[i].start;
  }
  // The desktop's music cut at the end of the show.
  for (SoundClip &c : timeline.clips)
    c.length = std::clamp<std::int64_t>(now - c.start, 0, c.length);
  // A play stopped the moment it began leaves nothing to hear.
  std::erase_if(timeline.clips, [](const SoundClip &c) { return c.length == 0; });
  return timeline;
}
