// Native benchmarks of the program's hot paths, on the fake system side (a benchmark, not a
// test): one hit test over the grid, as at every pointer move; a Select All plus Sort of all
// 256 squares with the repaint that follows; and a skin of 4096 x 4096 pixels (the largest
// there is), uncompressed and in RLE8, opened in the Team Colors window from the file (in the
// system's file cache) and painted; Make Top Colors on a skin of that size. Prints the median of
// several batches for each.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/SDIMain.h"
#include "editor/SkinRemap.h"
#include "editor/TeamColors.h"
#include "shell/startup/Tintmesh.h"
#include "toolkit/fake/FakeSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

TColor Scrambled(int i) {  // a fixed, unsorted palette
  const unsigned h = static_cast<unsigned>(i) * 2654435761u;
  return static_cast<TColor>((h >> 8) & 0xFFFFFF);
}

void PutLe32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * i));
}

// A 4096 x 4096 8-bit skin with a pattern of every index: one byte a pixel, or RLE8 runs.
std::string LargestSkin(bool rle) {
  const int side = 4096;
  std::string pixels;
  for (int y = 0; y < side; ++y) {
    if (rle) {
      for (int x = 0; x < side; x += 64) pixels += {char(64), char((x / 64 + y) & 0xFF)};
      pixels += {char(0), char(0)};
    } else {
      for (int x = 0; x < side; ++x) pixels += char((x * 7 + y) & 0xFF);
    }
  }
  if (rle) pixels += {char(0), char(1)};
  std::string bytes(54, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLe32(bytes, 2, std::uint32_t(54 + 1024 + pixels.size()));
  PutLe32(bytes, 10, 54 + 1024);
  PutLe32(bytes, 14, 40);
  PutLe32(bytes, 18, side);
  PutLe32(bytes, 22, side);
  bytes[26] = 1;
  bytes[28] = 8;
  bytes[30] = rle ? 1 : 0;
  return bytes + std::string(1024, '\0') + pixels;
}

// Make Top Colors on a 4096 x 4096 skin of every index, its part a box over the upper half that
// shares colours with the rest: the whole operation, the new palette and pixels made.
void BenchMakeTopColors() {
  const int side = 4096;
  TPaletteColors colors{};
  for (int i = 0; i < 256; ++i) colors[i] = Scrambled(i);
  TSkinIndices indices(std::size_t(side) * side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) indices[std::size_t(y) * side + x] = std::uint8_t((x * 7 + y) & 0xFF);
  }
  const std::vector<std::uint8_t> part = PartFromBoxes(side, side, {{0, 0, side, side / 2}});
  // The processor time too: on a machine busy with other work it tells what the wall clock cannot.
  std::vector<double> times, processor;
  for (int batch = 0; batch < 9; ++batch) {
    const auto start = Clock::now();
    const std::clock_t startProcessor = std::clock();
    const TMadeTeamColors made = MakeTeamColors(colors, indices, part, DmBaseRanges(), TTeamSide::Top);
    processor.push_back(1000.0 * double(std::clock() - startProcessor) / CLOCKS_PER_SEC);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (made.Report.Outcome != TMakeOutcome::Done) std::printf("Make Top Colors did nothing\n");
  }
  std::printf("Make Top Colors, 4096 x 4096:   %6.1f ms, %.1f ms of processor time (median of %zu; goal 50 ms or less)\n",
              Median(times), Median(processor), times.size());
}

}  // namespace

int main(int argc, char** argv) {
  FakeSystem fake;
  fake.SetResourceDir(argc > 1 ? argv[1] : "resources");
  InstallSystemPort(&fake);
  {
    TApplication app;
    app.Title = "Tintmesh";
    CreateTintmeshWindows();
    app.Run();
    TSDIAppForm* main = SDIAppForm;
    const auto& squares = main->GetSquares();
    auto at = [&](int i) {
      return TPoint{main->Left + squares[i]->Left + 7, main->Top + squares[i]->Top + 7};
    };

    // Hit test: the window's answer to WM_NCHITTEST with the pointer over each square in
    // turn and no button down, as at every pointer move.
    std::vector<double> hit;
    for (int batch = 0; batch < 15; ++batch) {
      const int moves = 256 * 40;
      const auto start = Clock::now();
      for (int n = 0; n < moves; ++n) {
        const TPoint p = at(n % 256);
        fake.SetCursorPos(p.x, p.y);
        TMessage message{};
        message.Msg = WM_NCHITTEST;
        message.LParam = PointToLParam(p.x, p.y);
        static_cast<TForm*>(main)->Dispatch(message);  // as the system side delivers it
      }
      hit.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / moves);
      fake.ClearSent();
      fake.ClearInvalidations();
    }

    // Select All and Sort of all 256 squares, then the repaint.
    std::vector<double> sort;
    for (int batch = 0; batch < 15; ++batch) {
      std::array<PaletteColor, 256> scrambled{};
      for (int i = 0; i < 256; ++i) scrambled[i] = Scrambled(i);
      main->Palette().Load(scrambled);
      fake.PaintAll();
      fake.ClearInvalidations();
      const auto start = Clock::now();
      main->SelectAll1Click(nullptr);
      main->Sort1Click(nullptr);
      fake.PaintAll();
      sort.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
      fake.ClearInvalidations();
      fake.ClearSent();
    }
    std::printf("hit test over the grid:        %8.3f us (median of %zu batches; goal 1 us or less)\n",
                Median(hit), hit.size());
    std::printf("Select All + Sort + repaint:   %8.1f us (median of %zu)\n", Median(sort), sort.size());

    // The largest skin, opened in the Team Colors window ("Skin...") and painted.
    main->ToggleTeamColors();
    fake.PaintAll();
    for (const bool rle : {false, true}) {
      const std::string file =
          (std::filesystem::temp_directory_path() / (rle ? "tintmesh-bench-rle.bmp" : "tintmesh-bench.bmp")).string();
      std::ofstream(file, std::ios::binary) << LargestSkin(rle);
      std::vector<double> skin;
      for (int batch = 0; batch < 9; ++batch) {
        fake.QueueFileDialog(file);
        const auto start = Clock::now();
        main->GetTeamColors()->OpenSkin();
        fake.PaintAll();
        skin.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        fake.ClearInvalidations();
        fake.ClearSent();
      }
      if (!main->GetTeamColors()->SkinShown()) std::printf("the skin was not shown\n");
      std::remove(file.c_str());
      std::printf("4096 x 4096 skin%s opened + painted: %6.1f ms (median of %zu; goal under 100 ms)\n",
                  rle ? ", RLE8," : "", Median(skin), skin.size());
    }
  }
  InstallSystemPort(nullptr);
  BenchMakeTopColors();
  return 0;
}
