#include "editor/SkinRemap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>

namespace {

constexpr double kPi = 3.14159265358979323846;

double Linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabF(double t) {
  constexpr double e = 216.0 / 24389.0;
  constexpr double k = 24389.0 / 27.0;
  return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

}  // namespace

TLab ToLab(PaletteColor c) {
  const double r = Linear(int(c & 0xFF)), g = Linear(int((c >> 8) & 0xFF)), b = Linear(int((c >> 16) & 0xFF));
  // sRGB to XYZ, relative to the D65 white.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
  return TLab{116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

namespace {

double Degrees(double radians) { return radians * 180.0 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180.0; }

double Seventh(double x) {
  const double x2 = x * x;
  return x2 * x2 * x2 * x;
}

double Hue(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = Degrees(std::atan2(b, a));
  return h < 0 ? h + 360.0 : h;
}

// CIEDE2000, as published with its test data (Sharma, Wu and Dalal, 2005).
}  // namespace

double Ciede2000(const TLab& one, const TLab& two) {
  const double pow25_7 = 6103515625.0;  // 25^7
  const double c1 = std::sqrt(one.a * one.a + one.b * one.b), c2 = std::sqrt(two.a * two.a + two.b * two.b);
  const double cMean7 = Seventh((c1 + c2) / 2.0);
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25_7)));
  const double a1 = (1.0 + g) * one.a, a2 = (1.0 + g) * two.a;
  const double cp1 = std::sqrt(a1 * a1 + one.b * one.b), cp2 = std::sqrt(a2 * a2 + two.b * two.b);
  const double h1 = Hue(one.b, a1), h2 = Hue(two.b, a2);

  const double dL = two.L - one.L;
  const double dC = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = h2 - h1;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(Radians(dh / 2.0));

  const double lMean = (one.L + two.L) / 2.0;
  const double cpMean = (cp1 + cp2) / 2.0;
  double hMean = h1 + h2;
  if (cp1 * cp2 != 0) {
    if (std::fabs(h1 - h2) <= 180.0) {
      hMean = (h1 + h2) / 2.0;
    } else {
      hMean = h1 + h2 < 360.0 ? (h1 + h2 + 360.0) / 2.0 : (h1 + h2 - 360.0) / 2.0;
    }
  }
  // The four cosines of multiples of the mean hue, from its own cosine and sine.
  const double k1 = std::cos(Radians(hMean)), n1 = std::sin(Radians(hMean));
  const double k2 = 2.0 * k1 * k1 - 1.0, n2 = 2.0 * n1 * k1;
  const double k3 = k1 * k2 - n1 * n2, n3 = n1 * k2 + k1 * n2;
  const double k4 = k2 * k2 - n2 * n2, n4 = 2.0 * n2 * k2;
  const auto cosShifted = [](double cosine, double sine, double shift) {
    return cosine * std::cos(Radians(shift)) - sine * std::sin(Radians(shift));
  };
  const double t = 1.0 - 0.17 * cosShifted(k1, n1, -30.0) + 0.24 * k2 + 0.32 * cosShifted(k3, n3, 6.0) -
                   0.20 * cosShifted(k4, n4, -63.0);
  const double hFar = (hMean - 275.0) / 25.0;
  const double dTheta = 30.0 * std::exp(-hFar * hFar);
  const double cpMean7 = Seventh(cpMean);
  const double rc = 2.0 * std::sqrt(cpMean7 / (cpMean7 + pow25_7));
  const double l50 = (lMean - 50.0) * (lMean - 50.0);
  const double sl = 1.0 + 0.015 * l50 / std::sqrt(20.0 + l50);
  const double sc = 1.0 + 0.045 * cpMean;
  const double sh = 1.0 + 0.015 * cpMean * t;
  const double rt = -std::sin(Radians(2.0 * dTheta)) * rc;
  const double lTerm = dL / sl, cTerm = dC / sc, hTerm = dH / sh;
  return std::sqrt(std::max(0.0, lTerm * lTerm + cTerm * cTerm + hTerm * hTerm + rt * cTerm * hTerm));
}

namespace {

// Colours that compete for too few places.
struct MergeItem {
  PaletteColor Colour;
  std::uint64_t Weight;  // the pixels of the colour
  bool Kept;             // never merged into another
};

// Merges the closest two items, again and again, until at most `room` are left: the one of fewer
// pixels (or the later, for as many) goes into the other, unless one of them is kept. Returns
// for each item the item whose colour it ends with (itself when it stays). Two kept items never
// merge, so at least as many unkept ones as the merges needed must be there.
std::vector<int> MergeClosest(const std::vector<MergeItem>& items, int room) {
  const int count = int(items.size());
  std::vector<int> into(items.size());
  std::iota(into.begin(), into.end(), 0);
  if (count <= room) return into;
  std::vector<TLab> lab(items.size());
  for (int i = 0; i < count; ++i) lab[i] = ToLab(items[i].Colour);
  std::vector<double> distance(std::size_t(count) * std::size_t(count));
  for (int i = 0; i < count; ++i) {
    for (int j = i + 1; j < count; ++j) {
      distance[std::size_t(i) * count + j] = distance[std::size_t(j) * count + i] = Ciede2000(lab[i], lab[j]);
    }
  }
  std::vector<std::uint64_t> weight(items.size());
  for (int i = 0; i < count; ++i) weight[i] = items[i].Weight;
  std::vector<bool> alive(items.size(), true);
  // Each live item's nearest live partner it may merge with, and how near.
  std::vector<int> nearest(items.size(), -1);
  std::vector<double> nearestDistance(items.size());
  const auto findNearest = [&](int i) {
    nearest[i] = -1;
    nearestDistance[i] = std::numeric_limits<double>::infinity();
    for (int j = 0; j < count; ++j) {
      if (j == i || !alive[j] || (items[i].Kept && items[j].Kept)) continue;
      const double d = distance[std::size_t(i) * count + j];
      if (d < nearestDistance[i]) {
        nearestDistance[i] = d;
        nearest[i] = j;
      }
    }
  };
  for (int i = 0; i < count; ++i) findNearest(i);
  for (int left = count; left > room; --left) {
    int best = -1;
    for (int i = 0; i < count; ++i) {
      if (alive[i] && nearest[i] >= 0 && (best < 0 || nearestDistance[i] < nearestDistance[best])) best = i;
    }
    if (best < 0) break;
    int keep = std::min(best, nearest[best]);
    int lose = std::max(best, nearest[best]);
    if (items[lose].Kept || (!items[keep].Kept && weight[lose] > weight[keep])) std::swap(keep, lose);
    alive[lose] = false;
    into[lose] = keep;
    weight[keep] += weight[lose];
    for (int i = 0; i < count; ++i) {
      if (alive[i] && nearest[i] == lose) findNearest(i);
    }
  }
  for (int i = 0; i < count; ++i) {
    while (into[into[i]] != into[i]) into[i] = into[into[i]];
  }
  return into;
}

std::vector<TColourMerge> MergesOf(const std::vector<MergeItem>& items, const std::vector<int>& into) {
  std::vector<TColourMerge> merges;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const PaletteColor to = items[std::size_t(into[i])].Colour;
    if (to != items[i].Colour) merges.push_back({items[i].Colour, to, ColourDifference(items[i].Colour, to)});
  }
  return merges;
}

// How many pixels inside the part (Inside) and outside it (Outside) use each entry.
struct Use {
  std::array<std::uint64_t, 256> Inside{};
  std::array<std::uint64_t, 256> Outside{};
};

// Whether the part's mask is all outside (0), all inside (1) or mixed (2) over 8 pixels: boxes
// make long runs of either, which then take one table without a look at each pixel's mask.
int MaskRun(const std::uint8_t* inside) {
  std::uint64_t word;
  std::memcpy(&word, inside, sizeof word);
  if (word == 0) return 0;
  if (word == 0x0101010101010101ull) return 1;
  return 2;
}

Use CountUse(const TSkinIndices& indices, const std::vector<std::uint8_t>& part) {
  // Four tables taken in turn, so that runs of one index do not wait on their own counts; the
  // part's counts at 256 on.
  std::vector<std::uint32_t> tables(4 * 512, 0);
  const std::size_t n = indices.size();
  const std::uint8_t* pixel = indices.data();
  const std::uint8_t* inside = part.data();
  std::size_t p = 0;
  for (; p + 8 <= n; p += 8) {
    const int run = MaskRun(inside + p);
    if (run < 2) {
      std::uint32_t* t = tables.data() + (run ? 256 : 0);
      const std::uint8_t* px = pixel + p;
      ++t[px[0]];
      ++t[512 + px[1]];
      ++t[1024 + px[2]];
      ++t[1536 + px[3]];
      ++t[px[4]];
      ++t[512 + px[5]];
      ++t[1024 + px[6]];
      ++t[1536 + px[7]];
    } else {
      for (std::size_t k = 0; k < 8; ++k) ++tables[(k & 3) * 512 + (inside[p + k] != 0 ? 256u : 0u) + pixel[p + k]];
    }
  }
  for (; p < n; ++p) ++tables[(inside[p] != 0 ? 256u : 0u) + pixel[p]];
  Use use;
  for (std::size_t k = 0; k < 4; ++k) {
    for (std::size_t i = 0; i < 256; ++i) {
      use.Outside[i] += tables[k * 512 + i];
      use.Inside[i] += tables[k * 512 + 256 + i];
    }
  }
  return use;
}

// Every pixel through the table: the part's at 256 + index, the others' at index.
void Rewrite(const TSkinIndices& indices, const std::vector<std::uint8_t>& part,
             const std::array<std::uint8_t, 512>& table, TSkinIndices& out) {
  out.resize(indices.size());
  const std::size_t n = indices.size();
  const std::uint8_t* from = indices.data();
  const std::uint8_t* inside = part.data();
  std::uint8_t* to = out.data();
  std::size_t p = 0;
  for (; p + 8 <= n; p += 8) {
    const int run = MaskRun(inside + p);
    if (run < 2) {
      const std::uint8_t* lookup = table.data() + (run ? 256 : 0);
      const std::uint8_t* px = from + p;
      const std::uint8_t eight[8] = {lookup[px[0]], lookup[px[1]], lookup[px[2]], lookup[px[3]],
                                     lookup[px[4]], lookup[px[5]], lookup[px[6]], lookup[px[7]]};
      std::memcpy(to + p, eight, 8);
    } else {
      for (std::size_t k = 0; k < 8; ++k) to[p + k] = table[(inside[p + k] != 0 ? 256u : 0u) + from[p + k]];
    }
  }
  for (; p < n; ++p) to[p] = table[(inside[p] != 0 ? 256u : 0u) + from[p]];
}

// Where the colours of the range's entries that outside pixels still use go: entries outside
// both team ranges (`plain`), found by colour, taken when free, or merged for room. Fills
// `outside` (the index each outside pixel's entry becomes) and the palette.
bool MoveOutOfRange(const TIndexRange& range, const std::vector<int>& plain, const Use& use, TPaletteColors& colors,
                    std::array<std::uint8_t, 256>& outside, TMakeReport& report) {
  std::vector<int> displaced;
  for (int i = range.First; i <= range.Last; ++i) {
    if (use.Outside[i] > 0) displaced.push_back(i);
  }
  report.MovedOut = int(displaced.size());
  if (displaced.empty()) return true;
  if (plain.empty()) return false;
  const TPaletteColors before = colors;
  // Which plain entries hold a colour outside pixels see, and how many pixels that is.
  std::array<bool, 256> taken{};
  std::array<std::uint64_t, 256> weight{};
  for (int i : plain) {
    taken[i] = use.Outside[i] > 0;
    weight[i] = use.Outside[i];
  }
  std::vector<int> homeless;
  for (int d : displaced) {
    const PaletteColor colour = before[d];
    int home = -1;
    for (int i : plain) {
      if (taken[i] && colors[i] == colour) {
        home = i;
        break;
      }
    }
    if (home < 0) {
      for (int i : plain) {
        if (!taken[i]) {
          home = i;
          taken[i] = true;
          colors[i] = colour;
          break;
        }
      }
    }
    if (home < 0) {
      homeless.push_back(d);
      continue;
    }
    outside[d] = std::uint8_t(home);
    weight[home] += use.Outside[d];
  }
  if (homeless.empty()) return true;

  // Every plain entry is taken: the plain entries' colours and the homeless ones merge until
  // they fit, and each group of merged colours takes one entry.
  std::vector<MergeItem> items;
  std::vector<int> source;  // the plain entry of an item, or -1 - (the homeless entry)
  for (int i : plain) {
    items.push_back({colors[i], weight[i], false});
    source.push_back(i);
  }
  for (int d : homeless) {
    items.push_back({before[d], use.Outside[d], false});
    source.push_back(-1 - d);
  }
  const std::vector<int> into = MergeClosest(items, int(plain.size()));
  report.OutsideMerges = MergesOf(items, into);
  // Each group keeps the entry of its surviving colour when that was a plain one, or else the
  // first plain entry in it; entries left over go to groups with none.
  std::vector<int> entryOf(items.size(), -1);
  std::vector<int> spare;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (source[k] >= 0 && into[k] == int(k)) entryOf[k] = source[k];
  }
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (source[k] < 0 || into[k] == int(k)) continue;
    int& entry = entryOf[std::size_t(into[k])];
    if (entry < 0) {
      entry = source[k];
    } else {
      spare.push_back(source[k]);
    }
  }
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (into[k] == int(k) && entryOf[k] < 0) {
      entryOf[k] = spare.back();
      spare.pop_back();
    }
  }
  // Outside pixels follow their entry's item: a plain entry's own pixels and those of the range's
  // entries moved there, and the homeless entries' pixels.
  std::array<int, 256> itemOf;
  itemOf.fill(-1);
  for (std::size_t k = 0; k < items.size(); ++k) {
    itemOf[std::size_t(source[k] >= 0 ? source[k] : -1 - source[k])] = int(k);
    if (into[k] == int(k)) colors[std::size_t(entryOf[k])] = items[k].Colour;
  }
  for (int i = 0; i < 256; ++i) {
    const bool homelessEntry = itemOf[i] >= 0 && source[std::size_t(itemOf[i])] < 0;
    const int item = homelessEntry ? itemOf[i] : itemOf[outside[i]];
    if (item >= 0 && (homelessEntry || source[std::size_t(item)] >= 0)) {
      outside[i] = std::uint8_t(entryOf[std::size_t(into[std::size_t(item)])]);
    }
  }
  return true;
}

}  // namespace

double ColourDifference(PaletteColor a, PaletteColor b) { return a == b ? 0.0 : Ciede2000(ToLab(a), ToLab(b)); }

double Lightness(PaletteColor c) { return ToLab(c).L; }

double TMakeReport::Largest(const std::vector<TColourMerge>& merges) {
  double largest = 0;
  for (const TColourMerge& m : merges) largest = std::max(largest, m.Difference);
  return largest;
}

std::vector<std::uint8_t> PartFromBoxes(int width, int height, const std::vector<TSkinBox>& boxes) {
  std::vector<std::uint8_t> part(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), 0);
  for (const TSkinBox& box : boxes) {
    const int left = std::max(box.Left, 0), right = std::min(box.Right, width);
    const int top = std::max(box.Top, 0), bottom = std::min(box.Bottom, height);
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) part[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 1;
    }
  }
  return part;
}

std::array<bool, 256> EntriesOfPart(const TSkinIndices& indices, const std::vector<std::uint8_t>& part) {
  std::array<bool, 256> used{};
  if (part.size() != indices.size()) return used;
  const Use use = CountUse(indices, part);
  for (int i = 0; i < 256; ++i) used[i] = use.Inside[i] > 0;
  return used;
}

TMadeTeamColors MakeTeamColors(const TPaletteColors& colors, const TSkinIndices& indices,
                               const std::vector<std::uint8_t>& part, const TTeamRanges& ranges, TTeamSide side) {
  TMadeTeamColors made{colors, {}, {}};
  TMakeReport& report = made.Report;
  const TIndexRange range = ranges.Of(side);
  const TIndexRange other = ranges.Other(side);
  report.Range = range;
  const auto unchanged = [&](TMakeOutcome outcome) {
    made.Indices = indices;
    made.Report.Outcome = outcome;
    return made;
  };
  if (range.Empty() || range.First < 0 || range.Last > 255) return unchanged(TMakeOutcome::EmptyRange);
  if (part.size() != indices.size()) return unchanged(TMakeOutcome::NoPart);
  const Use use = CountUse(indices, part);

  // The part's colours, by value, darkest first.
  std::vector<MergeItem> items;
  for (int i = 0; i < 256; ++i) {
    if (use.Inside[i] == 0) continue;
    auto same = std::find_if(items.begin(), items.end(), [&](const MergeItem& m) { return m.Colour == colors[i]; });
    if (same == items.end()) {
      items.push_back({colors[i], use.Inside[i], false});
    } else {
      same->Weight += use.Inside[i];
    }
    if (use.Outside[i] > 0) ++report.SplitColours;
  }
  if (items.empty()) return unchanged(TMakeOutcome::NoPart);
  std::sort(items.begin(), items.end(), [](const MergeItem& a, const MergeItem& b) {
    const double la = Lightness(a.Colour), lb = Lightness(b.Colour);
    return la != lb ? la < lb : a.Colour < b.Colour;
  });
  report.PartColours = int(items.size());
  if (range.Size() >= 2) items.front().Kept = items.back().Kept = true;
  const std::vector<int> into = MergeClosest(items, range.Size());
  report.PartMerges = MergesOf(items, into);

  // The entries outside both team ranges, where the range's colours that stay outside the part
  // can go.
  std::vector<int> plain;
  for (int i = 0; i < 256; ++i) {
    if (!range.Contains(i) && !other.Contains(i)) plain.push_back(i);
  }
  std::array<std::uint8_t, 256> outside{};
  std::iota(outside.begin(), outside.end(), std::uint8_t(0));
  if (!MoveOutOfRange(range, plain, use, made.Colors, outside, report)) {
    made.Colors = colors;
    return unchanged(TMakeOutcome::NoRoom);
  }

  // The ramp, and the entry each of the part's colours takes in it.
  std::array<int, 256> rampEntry{};
  int next = range.First;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (into[k] != int(k)) continue;
    made.Colors[std::size_t(next)] = items[k].Colour;
    rampEntry[k] = next++;
  }
  report.RampColours = next - range.First;
  // One table for both kinds of pixel: the part's at 256 + index, the others' at index.
  std::array<std::uint8_t, 512> table{};
  for (int i = 0; i < 256; ++i) {
    table[i] = outside[i];
    table[256 + i] = std::uint8_t(i);
    if (use.Inside[i] == 0) continue;
    for (std::size_t k = 0; k < items.size(); ++k) {
      if (items[k].Colour == colors[i]) {
        table[256 + i] = std::uint8_t(rampEntry[std::size_t(into[k])]);
        break;
      }
    }
  }
  Rewrite(indices, part, table, made.Indices);
  return made;
}
