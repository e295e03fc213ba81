/*
 * Works out a time zone's offset from UTC, in seconds east, from a POSIX rule text or from TZif
 * zone data. FromRule and FromZoneData check their whole input and return either a complete
 * ZoneRules or nothing, so OffsetAt can look up an instant without checks of its own. A zone holds
 * sorted change times with an offset for each, the offset before the first of them, and an
 * optional rule. The rule answers from the last change on, or for every instant when there are no
 * changes.
 */
#include "base/zone_rules.h"

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace shotdater {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

namespace chrono = std::chrono;

std::int64_t DaysOf(chrono::sys_days date) {
  return date.time_since_epoch().count();
}

// Reads the big-endian fields of zone data, refusing to read past its end.
class Bytes {
 public:
  // Has is the only method that checks the size. Before Be, Byte or Skip, the caller must have
  // asked Has about at least as many bytes as it will pass.
  explicit Bytes(std::string_view data) : data_(data) {}
  // Written as a subtraction because at_ + count could wrap round for a huge count; at_ stays
  // within the size as long as the reads were checked.
  bool Has(std::size_t count) const { return data_.size() - at_ >= count; }
  std::int64_t Be(std::size_t width) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      value = value << 8 | static_cast<unsigned char>(data_[at_ + i]);
    }
    at_ += width;
    // Four-byte fields are signed, so the sign has to be carried into the wider type: FF FF B9 B0
    // becomes -18000, not 4294949296.
    if (width == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<std::int64_t>(value);
  }
  unsigned char Byte() { return static_cast<unsigned char>(data_[at_++]); }
  void Skip(std::size_t count) { at_ += count; }
  std::string_view Rest() const { return data_.substr(at_); }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

// The counts stand in the order in which the header stores them, and ReadHeader fills them in that
// order.
struct Header {
  char version = 0;
  std::size_t isUt = 0, isStd = 0, leaps = 0, times = 0, types = 0, chars = 0;
};

bool ReadHeader(Bytes& in, Header& header) {
  // 44 bytes are the magic (4), the version (1), the reserved bytes (15) and six counts of 4
  // bytes. The first 20 are skipped once the version is taken.
  if (!in.Has(44)) return false;
  const std::string_view rest = in.Rest();
  if (rest.substr(0, 4) != "TZif") return false;
  header.version = rest[4];
  in.Skip(20);
  std::size_t* const fields[6] = {&header.isUt,  &header.isStd, &header.leaps,
                                  &header.times, &header.types, &header.chars};
  for (std::size_t* field : fields) {
    const std::int64_t value = in.Be(4);
    if (value < 0) return false;
    *field = static_cast<std::size_t>(value);
  }
  // At least one type is needed, as the offset before the first change is taken from the types.
  // More than 256 could not be reached by the one-byte indices.
  return header.types > 0 && header.types <= 256 && header.isUt <= header.types &&
         header.isStd <= header.types;
}

std::size_t DataSize(const Header& header, std::size_t timeWidth) {
  // Each change takes its time and a one-byte type index, each type 6 bytes. Two changes, one type
  // and 4 characters with 4-byte times make 10 + 6 + 4 = 20 bytes.
  return header.times * (timeWidth + 1) + header.types * 6 + header.chars +
         header.leaps * (timeWidth + 4) + header.isStd + header.isUt;
}

// The rule text parser: POSIX TZ as the C library and zone data's footers write it.
class RuleText {
 public:
  // A cursor over the text. A method that fails may already have moved it, so a failure has to end
  // the parse; only Take leaves it in place when it returns false.
  explicit RuleText(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ == text_.size(); }
  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  char Peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }
  // A zone's abbreviation: three or more letters, or anything in angle brackets.
  bool Name() {
    if (Take('<')) {
      const std::size_t close = text_.find('>', at_);
      // The brackets must hold at least three characters: "<+09>" passes and "<+9>" does not. What
      // the characters are is not checked.
      if (close == std::string_view::npos || close - at_ < 3) return false;
      at_ = close + 1;
      return true;
    }
    const std::size_t start = at_;
    while (at_ < text_.size() &&
           ((text_[at_] >= 'A' && text_[at_] <= 'Z') || (text_[at_] >= 'a' && text_[at_] <= 'z'))) {
      ++at_;
    }
    return at_ - start >= 3;
  }
  bool Number(int& value, int most) {
    const std::size_t start = at_;
    value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      value = value * 10 + (text_[at_] - '0');
      // Tested after every digit, so value cannot overflow however many digits follow.
      if (value > most) return false;
      ++at_;
    }
    return at_ > start;
  }
  // [+-]hh[:mm[:ss]], in seconds.
  bool Duration(int& seconds, int mostHours) {
    const bool negative = Take('-');
    if (!negative) Take('+');
    int hours = 0;
    int minutes = 0;
    int secs = 0;
    if (!Number(hours, mostHours)) return false;
    if (Take(':') && !Number(minutes, 59)) return false;
    if (Take(':') && !Number(secs, 59)) return false;
    // The sign covers the minutes and seconds too: "-3:30" is -12600, not -9000.
    seconds = (hours * 3600 + minutes * 60 + secs) * (negative ? -1 : 1);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Reads one date of a rule: "M3.2.0" is the second Sunday of March, "J60" a day counted from 1,
// and a bare number a day counted from 0. The kind 'n' is a mark for that last form and does not
// occur in the text.
template <typename ChangeDay>
bool ParseChangeDay(RuleText& in, ChangeDay& day) {
  if (in.Take('M')) {
    day.kind = 'M';
    if (!in.Number(day.month, 12) || day.month < 1 || !in.Take('.') || !in.Number(day.week, 5) ||
        day.week < 1 || !in.Take('.') || !in.Number(day.day, 6)) {
      return false;
    }
  } else if (in.Take('J')) {
    day.kind = 'J';
    if (!in.Number(day.day, 365) || day.day < 1) return false;
  } else {
    day.kind = 'n';
    if (!in.Number(day.day, 365)) return false;
  }
  // Without a "/" the change comes at 2:00. A given time may be negative or exceed 24 hours, which
  // moves the change to another day.
  day.time = 7200;
  return !in.Take('/') || in.Duration(day.time, 167);
}

// The instant (UTC) at which a change of the year happens, on a clock `offset` seconds east.
template <typename ChangeDay>
std::int64_t ChangeInstant(const ChangeDay& change, int year, int offset) {
  const chrono::year y{year};
  std::int64_t days = DaysOf(y / chrono::January / 1);
  if (change.kind == 'J') {
    // This form never counts 29 February, so J60 is 1 March in every year; from there on a leap
    // year needs one day more.
    days += change.day - 1 + (y.is_leap() && change.day >= 60 ? 1 : 0);
  } else if (change.kind == 'n') {
    // This form does count 29 February: 59 is that day in a leap year and 1 March in others.
    days += change.day;
  } else {
    const chrono::month month{static_cast<unsigned>(change.month)};
    const chrono::weekday weekday{static_cast<unsigned>(change.day)};
    // Week 5 means the last such weekday of the month, which may be the fourth; asking for a fifth
    // could give a date that does not exist.
    days = change.week == 5 ? DaysOf(y / month / weekday[chrono::last])
                            : DaysOf(y / month / weekday[static_cast<unsigned>(change.week)]);
  }
  // The offset is the one in force just before the change. For M3.2.0 in 2024 at 2:00 with -18000,
  // this gives 10 March, 07:00 UTC.
  return days * kSecondsPerDay + change.time - offset;
}

}  // namespace

std::optional<ZoneRules::Rule> ZoneRules::ParseRule(std::string_view text) {
  RuleText in(text);
  Rule rule;
  int west = 0;
  if (!in.Name() || !in.Duration(west, 24)) return std::nullopt;
  // The text counts hours west as positive, so the sign is turned: "EST5" gives -18000 and "JST-9"
  // gives 32400.
  rule.standard = -west;
  if (in.AtEnd()) return rule;
  if (!in.Name()) return std::nullopt;
  rule.hasSummer = true;
  // Summer time is one hour ahead unless the text gives its own offset: "EST5EDT" has -14400.
  rule.summer = rule.standard + 3600;
  if (in.Peek() != ',' && !in.AtEnd()) {
    if (!in.Duration(west, 24)) return std::nullopt;
    rule.summer = -west;
  }
  if (in.AtEnd()) {
    // No dates given: the C library takes the United States' rules.
    rule.start = ChangeDay{'M', 0, 3, 2, 7200};
    rule.end = ChangeDay{'M', 0, 11, 1, 7200};
    return rule;
  }
  if (!in.Take(',') || !ParseChangeDay(in, rule.start) || !in.Take(',') ||
      !ParseChangeDay(in, rule.end) || !in.AtEnd()) {
    return std::nullopt;
  }
  return rule;
}

int ZoneRules::RuleOffsetAt(const Rule& rule, std::int64_t utc) {
  if (!rule.hasSummer) return rule.standard;
  const std::int64_t local = utc + rule.standard;
  // Rounds down and not towards zero, so that one second before 1970 falls on 31 December 1969 and
  // the right year is used.
  const chrono::sys_days day =
      chrono::floor<chrono::days>(chrono::sys_seconds(chrono::seconds(local)));
  const int year = static_cast<int>(chrono::year_month_day(day).year());
  // The start is read on the standard clock and the end on the summer clock, as each is what
  // clocks show until that change.
  const std::int64_t start = ChangeInstant(rule.start, year, rule.standard);
  const std::int64_t end = ChangeInstant(rule.end, year, rule.summer);
  // Summer inside the year (north), or across its turn (south).
  const bool summer = start < end ? utc >= start && utc < end : utc < end || utc >= start;
  return summer ? rule.summer : rule.standard;
}

std::optional<ZoneRules> ZoneRules::FromRule(std::string_view rule) {
  std::optional<Rule> parsed = ParseRule(rule);
  if (!parsed) return std::nullopt;
  // No change times are set, so OffsetAt asks the rule for every instant.
  ZoneRules zone;
  zone.rule_ = parsed;
  return zone;
}

std::optional<ZoneRules> ZoneRules::FromZoneData(std::string_view data) {
  Bytes in(data);
  Header header;
  if (!ReadHeader(in, header)) return std::nullopt;
  std::size_t width = 4;
  if (header.version >= '2') {
    // The second block repeats the first with 64-bit times; the first is passed over.
    const std::size_t skip = DataSize(header, 4);
    if (!in.Has(skip)) return std::nullopt;
    in.Skip(skip);
    // Overwrites the counts of the first block; from here on they describe the 64-bit one.
    if (!ReadHeader(in, header)) return std::nullopt;
    width = 8;
  }
  // This single check covers all the reads of the block below. It also comes before the vectors
  // are made, so their sizes are bounded by the data at hand.
  if (!in.Has(DataSize(header, width))) return std::nullopt;

  std::vector<std::int64_t> times(header.times);
  for (std::int64_t& time : times) time = in.Be(width);
  std::vector<unsigned char> indices(header.times);
  for (unsigned char& index : indices) {
    index = in.Byte();
    // Makes offsets[index] below a valid access.
    if (index >= header.types) return std::nullopt;
  }
  std::vector<int> offsets(header.types);
  std::vector<bool> summer(header.types);
  for (std::size_t i = 0; i < header.types; ++i) {
    offsets[i] = static_cast<int>(in.Be(4));
    summer[i] = in.Byte() != 0;
    in.Skip(1);
  }
  in.Skip(header.chars + header.leaps * (width + 4) + header.isStd + header.isUt);
  // OffsetAt searches the times by halving, which needs them in order. Equal neighbours are
  // accepted.
  if (!std::is_sorted(times.begin(), times.end())) return std::nullopt;

  ZoneRules zone;
  zone.changes_ = std::move(times);
  zone.offsets_.reserve(indices.size());
  // Resolves the type indices, so that offsets_[i] is the offset from changes_[i] on.
  for (const unsigned char index : indices) zone.offsets_.push_back(offsets[index]);
  // Before the first change, the first type that is not summer time, as the C library has it.
  std::size_t first = 0;
  while (first < summer.size() && summer[first]) ++first;
  zone.before_ = offsets[first < summer.size() ? first : 0];

  if (width == 8) {
    // The footer: the rule for every instant after the last change, between two newlines.
    const std::string_view rest = in.Rest();
    if (rest.empty() || rest[0] != '\n') return std::nullopt;
    const std::size_t close = rest.find('\n', 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view footer = rest.substr(1, close - 1);
    // An empty footer means no rule, and the last change's offset then holds for good. A footer
    // that cannot be parsed refuses the whole data.
    if (!footer.empty()) {
      zone.rule_ = ParseRule(footer);
      if (!zone.rule_) return std::nullopt;
    }
  }
  return zone;
}

int ZoneRules::OffsetAt(std::int64_t utc) const {
  if (changes_.empty()) return rule_ ? RuleOffsetAt(*rule_, utc) : before_;
  if (utc < changes_.front()) return before_;
  // Has to come before the search, which would otherwise return the last change's offset for all
  // later instants.
  if (utc >= changes_.back() && rule_) return RuleOffsetAt(*rule_, utc);
  // Finds the first change after utc; the one before it is in force. With changes at 100 and 200,
  // both 100 and 150 give offsets_[0]. The index cannot fall below zero, since earlier instants
  // have returned above.
  const auto next = std::upper_bound(changes_.begin(), changes_.end(), utc);
  return offsets_[static_cast<std::size_t>(next - changes_.begin()) - 1];
}

}  // namespace shotdater
