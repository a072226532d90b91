/*
 * Turns the facts of a skin's bitmap header into the list of problems the model compiler would
 * have with it, and each problem into the sentence the program shows.
 */
#include "editor/CompilerCheck.h"

std::vector<TCompilerProblem> CompilerProblems(const TBitmapFacts& facts) {
  std::vector<TCompilerProblem> problems;
  // Each check stands alone, so one bitmap can collect several problems, pushed in the order the
  // enum declares them.
  if (facts.InfoSize != 40) problems.push_back(TCompilerProblem::HeaderSize);
  if (facts.Rle) problems.push_back(TCompilerProblem::Rle);
  if (facts.TopDown) problems.push_back(TCompilerProblem::TopDown);
  // The sides are at most 2^31 each, so the product fits.
  if (facts.Width * facts.Height + 768 > kCompilerTextureBytes) problems.push_back(TCompilerProblem::TooLarge);
  // Empty when nothing applies: a bottom-up, uncompressed 512 x 512 bitmap with a 40-byte header
  // gives 262144 + 768 = 262912, within 307200, so no problem.
  return problems;
}

std::string CompilerProblemText(TCompilerProblem problem, const TBitmapFacts& facts) {
  switch (problem) {
    case TCompilerProblem::HeaderSize:
      return "The model compiler reads only a 40-byte bitmap header; this one has " + std::to_string(facts.InfoSize) +
             " bytes.";
    case TCompilerProblem::Rle:
      return "The model compiler does not read compressed (RLE8) bitmaps.";
    case TCompilerProblem::TopDown:
      return "The rows are stored from the top down; the model compiler would read the skin upside down.";
    case TCompilerProblem::TooLarge:
      return "At " + std::to_string(facts.Width) + " x " + std::to_string(facts.Height) +
             " the skin is larger than the model compiler takes (width x height + 768 at most 640 x 480).";
  }
  // Reached only for a value outside the four enumerators, which gets an empty sentence.
  return {};
}
