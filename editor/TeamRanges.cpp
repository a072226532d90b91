#include "editor/TeamRanges.h"

#include <algorithm>
#include <cctype>

namespace {

bool StartsWithAnyCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[i]);
    const auto b = static_cast<unsigned char>(prefix[i]);
    if (std::tolower(a) != std::tolower(b)) return false;
  }
  return true;
}

// The (at most) three characters from `at`, read as C's atoi reads a string: white space, a
// sign, then decimal digits as far as they go; nothing readable is 0. Then clamped to 0-255.
int NumberAt(std::string_view name, std::size_t at) {
  const std::string_view text = at < name.size() ? name.substr(at, 3) : std::string_view{};
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  return std::clamp(negative ? -value : value, 0, 255);
}

}  // namespace

TTeamRanges DmBaseRanges() { return TTeamRanges{TTeamRule::DmBase, {160, 191}, {192, 223}}; }

std::string_view FileNameOf(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

TTeamRanges TeamRangesForName(std::string_view name) {
  name = FileNameOf(name);
  // The name ends at a NUL, as the model stores it.
  name = name.substr(0, name.find('\0'));
  if (StartsWithAnyCase(name, "DM_Base")) return DmBaseRanges();
  if (!StartsWithAnyCase(name, "remap")) return TTeamRanges{};
  const int low = NumberAt(name, 7);
  const int mid = NumberAt(name, 11);
  const int high = NumberAt(name, 15);
  return TTeamRanges{TTeamRule::Remap, {low, mid}, {mid + 1, high}};
}

TTeamRanges RangesToMake(const TTeamRanges& ranges) { return ranges.Recoloured() ? ranges : DmBaseRanges(); }
