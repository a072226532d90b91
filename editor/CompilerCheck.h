// What the model compiler refuses, or reads wrongly, in a skin's bitmap, from the facts of its
// header. Standard library only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TBitmapFacts {
  std::uint32_t InfoSize = 40;  // the info header's size in bytes
  bool Rle = false;             // RLE8 compressed
  bool TopDown = false;         // the first row stored is the top one
  std::int64_t Width = 0;
  std::int64_t Height = 0;      // the number of rows
};

enum class TCompilerProblem {
  HeaderSize,  // an info header other than 40 bytes
  Rle,         // RLE8: the compiler reads uncompressed pixels only
  TopDown,     // rows stored top-down, which the compiler reads upside down
  TooLarge,    // width x height + 768 over 640 x 480
};

// The texture size the compiler takes: width x height plus a 768-byte palette, within 640 x 480.
constexpr std::int64_t kCompilerTextureBytes = 640 * 480;

// The problems of a bitmap with these facts, in the order above; none for one the compiler takes.
std::vector<TCompilerProblem> CompilerProblems(const TBitmapFacts& facts);

// What the program says of a problem, a sentence.
std::string CompilerProblemText(TCompilerProblem problem, const TBitmapFacts& facts);
