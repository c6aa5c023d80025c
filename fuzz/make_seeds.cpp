// Writes the seed corpora for the fuzz targets: `make_seeds DIR` fills DIR/picture and
// DIR/bitmap with small valid files of every kind, DIR/project with projects and their
// placard.json, and DIR/placard with runs of edits for placard_render_fuzzer.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/form.h"
#include "core/document/placard_edits.h"
#include "core/project/placard_json.h"
#include "core/project/project_file.h"
#include "tests/fixtures/bmp_maker.h"
#include "tests/fixtures/picture_maker.h"

using namespace marevisk;
using namespace marevisk::fixtures;

namespace {

void Put(const std::filesystem::path& dir, const char* name, const std::string& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

Image Sample(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.row(y)[x] = MakeArgb(x * 255 / w, y * 255 / h, (x ^ y) & 255);
    return img;
}

// The titles as the form places them, on the preview's canvas.
Placard FormTitles() {
    Placard p;
    p.canvas_width = kCanvasWidth, p.canvas_height = kCanvasHeight;
    p.canvas_colour = MakeArgb(240, 240, 240);
    p.record = DrawRecord(kCanvasWidth, kCanvasHeight);
    for (int k = 1; k <= kTitleCount; ++k) {
        const FormTitle& form = kFormTitles[k - 1];
        Title& t = p.title(k);
        t.text = "自定义标题" + std::to_string(k);
        t.font = FormTitleFont();
        t.left = form.left, t.top = form.top;
        t.box_width = form.width, t.box_height = form.height;
        t.shown = t.row_shown = form.shown;
    }
    return p;
}

// Titles edited, one on a sheet set by hand, a stroke with a press mid-way, a trace, a restore.
Placard Drawn() {
    Placard p = FormTitles();
    p.sheet = Quad{{{40, 60}, {248, 70.5}, {240, 330}, {48, 340.25}}};
    p.sheet_source = SheetSource::kHandles;
    p.title(1).text = "Sale \"today\"\n50%";
    p.title(1).edited = true;
    p.title(1).effect = TextEffect::kShadow;
    p.title(2).on_sheet = true;
    p.title(2).start = {120.5, 200.25};
    p.title(2).effect = TextEffect::kOutline;
    p.title(3).font.escapement = p.title(3).font.orientation = 450;
    p.title(3).colour = Colour(0x0000ff);
    SharedList<StrokePoint> points{{30, 40}, {60, 50}};
    p = ExtendStroke(std::move(p), points, 3);
    points.push_back({90, 40});
    points.push_back({120, 80});
    p = ExtendStroke(std::move(p), points, 3);
    p = AddTrace(std::move(p),
                 {{10, 300, 60, 300, Colour(0x00ff00)}, {60, 300, 60, 320, Colour(0xff0000)}});
    p = RestoreBackground(std::move(p), {50, 30, 40, 40});
    return p;
}

Placard Over(Placard p, std::string bytes, bool base_photo) {
    auto picture = std::make_shared<BackgroundPicture>();
    picture->bytes = std::make_shared<const std::string>(std::move(bytes));
    picture->base_photo = base_photo;
    picture->place = {0, 40, kCanvasWidth, 336};
    p.picture = std::move(picture);
    return p;
}

// An input for placard_render_fuzzer, written in the order it reads one. FuzzedDataProvider takes
// numbers from the end of the input (the first taken is the last byte, most significant byte
// first) and strings from the front, each ended by a backslash and another character.
class EditRun {
  public:
    // Edits and pictures by the numbers the fuzzer picks them by.
    enum Edit { kText = 0, kColour = 1, kFont = 2, kOnSheet = 8, kVertical = 10, kStroke = 14 };
    enum Picture { kBasePhoto = 0, kSheetPhoto = 2 };

    // The second view (0 full quality, 1 a scale, 2 an exact size), the canvas in the palette's
    // colour, the background, and whether the titles start as the command line sets them.
    EditRun(int view, int scale, Picture picture, bool command_line) {
        number(std::uint64_t(view), 2);
        number(std::uint64_t(scale), 6);
        number(299, 1199), number(499, 1199);  // the exact size: 300 x 500
        flag(true);
        number(std::uint64_t(picture) + 2, 6);
        flag(command_line);
    }
    EditRun& text(int k, const std::string& s) {
        edit(k, kText);
        number(1, 4);  // the text from the input
        for (char c : s) front_ += c == '\\' ? std::string("\\\\") : std::string(1, c);
        front_ += "\\;";
        return *this;
    }
    EditRun& colour(int k, std::uint32_t bgr) {
        edit(k, kColour);
        number(bgr, 0xffffffffu);
        return *this;
    }
    // One of the form's faces (0 "Comic Sans MS", 1 "微软雅黑", 2 "宋体") at `points`, bold.
    EditRun& font(int k, int form_face, int points) {
        edit(k, kFont);
        flag(true);  // as the font dialog gives it
        number(1, 2), number(std::uint64_t(form_face), 5);
        number(std::uint64_t(points - 1), 999);
        flag(true), flag(false), flag(false), flag(false);
        return *this;
    }
    EditRun& switched(int k, Edit edit_, bool on) {
        edit(k, edit_);
        flag(on);
        return *this;
    }
    // A glow stroke of the window's width through `points` on the canvas.
    EditRun& stroke(const std::vector<StrokePoint>& points) {
        edit(1, kStroke);
        flag(true);
        coordinate(points[0].x), coordinate(points[0].y);
        number(points.size() - 2, 39);
        for (std::size_t i = 1; i < points.size(); ++i) {
            flag(false);
            coordinate(points[i].x), coordinate(points[i].y);
        }
        return *this;
    }
    std::string bytes() const { return front_ + std::string(back_.rbegin(), back_.rend()); }

  private:
    // `offset` above the least of a range `range` wide: as many bytes as the range needs.
    void number(std::uint64_t offset, std::uint64_t range) {
        int n = 0;
        while (n < 8 && (range >> (8 * n)) > 0) ++n;
        for (int i = n - 1; i >= 0; --i) back_ += char((offset >> (8 * i)) & 0xff);
    }
    void flag(bool on) { number(on ? 1 : 0, 255); }
    void edit(int k, Edit e) { number(std::uint64_t(k - 1), 4), number(std::uint64_t(e), 17); }
    void coordinate(int v) { flag(true), number(std::uint64_t(v + 20), 460); }

    std::string front_, back_;
};

// The tests' usual placards, as runs of edits.
void PutEditRuns(const std::filesystem::path& dir) {
    using R = EditRun;
    // The form's three titles, as the command line writes them.
    Put(dir, "form_titles.bin",
        R(0, 0, R::kBasePhoto, true)
            .text(1, "举牌")
            .text(2, "Hello 你好")
            .text(3, "自定义标题3")
            .colour(1, 0x0000ff)
            .font(2, 1, 20)
            .bytes());
    // A title on the base photograph's sheet, fitted and lit.
    Put(dir, "on_sheet.bin",
        R(1, 5, R::kBasePhoto, true)
            .text(1, "生日快乐")
            .switched(1, R::kOnSheet, true)
            .text(2, "Happy birthday")
            .bytes());
    // A title written in a column, off the sheet and on one found in the picture.
    Put(dir, "vertical.bin",
        R(2, 0, R::kSheetPhoto, true)
            .text(1, "竖排标题，ABC")
            .switched(1, R::kVertical, true)
            .text(2, "纸上竖排")
            .switched(2, R::kVertical, true)
            .switched(2, R::kOnSheet, true)
            .font(2, 2, 24)
            .bytes());
    // A glow stroke over the form's placeholders.
    Put(dir, "stroke.bin",
        R(1, 2, R::kBasePhoto, false).stroke({{30, 40}, {60, 50}, {90, 40}, {120, 80}}).bytes());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return std::fprintf(stderr, "usage: make_seeds DIR\n"), 2;
    const std::filesystem::path root = argv[1];
    const auto pictures = root / "picture", bitmaps = root / "bitmap";
    const Image img = Sample(9, 7);
    std::vector<std::uint32_t> colours, indices;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        colours.push_back(ColourFromArgb(img.pixels[i]).value);
        indices.push_back(std::uint32_t(i % 4));
        bytes.push_back(std::uint8_t(i % 4));
    }
    const std::vector<Colour> palette = {Colour(0x000000), Colour(0xffffff), Colour(0x0000ff),
                                         Colour(0x00ff00)};
    struct Bmp {
        const char* name;
        BmpSpec spec;
    };
    const Bmp bmps[] = {
        {"1bit.bmp", {9, 7, 1, false, false, false, BmpSpec::None, {Colour(0), Colour(0xffffff)}}},
        {"2bit.bmp", {9, 7, 2, false, false, false, BmpSpec::None, palette}},
        {"4bit.bmp", {9, 7, 4, false, false, false, BmpSpec::None, palette}},
        {"8bit.bmp", {9, 7, 8, false, false, false, BmpSpec::None, palette}},
        {"core.bmp", {9, 7, 8, false, true, false, BmpSpec::None, palette}},
        {"16bit.bmp", {9, 7, 16}},
        {"565.bmp", {9, 7, 16, false, false, true}},
        {"24bit.bmp", {9, 7, 24}},
        {"topdown.bmp", {9, 7, 24, true}},
        {"32bit.bmp", {9, 7, 32}},
        {"rle8.bmp", {9, 7, 8, false, false, false, BmpSpec::Rle8, palette}},
        {"rle4.bmp", {9, 7, 4, false, false, false, BmpSpec::Rle4, palette}},
    };
    for (const Bmp& b : bmps) {
        std::vector<std::uint32_t> px = b.spec.bpp <= 8 ? indices : colours;
        if (b.spec.bpp == 1)
            for (auto& p : px) p &= 1;
        const std::string file = MakeBmp(b.spec, px);
        Put(pictures, b.name, file);
        if (b.spec.rle == BmpSpec::None) Put(bitmaps, b.name, file);
    }
    // One row of RLE8 ended by end-of-picture, with no end of line before it.
    std::string one_row = MakeBmp({9, 1, 8, false, false, false, BmpSpec::Rle8, palette},
                                  std::vector<std::uint32_t>(9, 2));
    one_row.replace(one_row.size() - 4, 4, std::string("\0\x01", 2));
    Put(pictures, "rle8_one_row.bmp", one_row);
    Put(pictures, "baseline.jpg", MakeJpeg(img));
    Put(pictures, "progressive.jpg", MakeJpeg(img, {true}));
    Put(pictures, "grey.jpg", MakeJpeg(img, {false, true}));
    Put(pictures, "cmyk.jpg", MakeJpeg(img, {false, false, true}));
    Put(pictures, "rotated.jpg", MakeJpeg(img, {false, false, false, 6}));
    Put(pictures, "plain.gif", MakeGif({9, 7, 0, 0, 9, 7, false, -1, palette}, bytes));
    Put(pictures, "interlaced.gif", MakeGif({12, 9, 1, 1, 9, 7, true, 2, palette}, bytes));
    Put(pictures, "palette.pcx", MakePcx8(img, palette, bytes));
    Put(pictures, "rgb.pcx", MakePcx8(img, {}, {}));
    Put(pictures, "mono.pcx", MakePcx1(9, 7, bytes));
    std::vector<bool> clear(img.pixels.size());
    for (std::size_t i = 0; i < clear.size(); i += 3) clear[i] = true;
    Put(pictures, "dib.ico", MakeIcon({{MakeIconDib(img, clear), 9, 7, 24}}));
    Put(pictures, "png.ico", MakeIcon({{MakePng(img), 9, 7, 32}}));
    Put(pictures, "two.cur",
        MakeIcon({{MakeIconDib(img, clear), 9, 7, 24}, {MakePng(Sample(4, 4)), 4, 4, 32}}, true));
    // A text canvas like the one the tracer sees: black strokes on white.
    Image text(40, 12, 0xffffffffu);
    for (int x = 3; x < 30; ++x) text.row(5)[x] = text.row(6)[x] = MakeArgb(20, 20, 20);
    for (int y = 2; y < 10; ++y) text.row(y)[10] = text.row(y)[25] = MakeArgb(90, 90, 90);
    std::vector<std::uint32_t> text_px;
    for (Argb p : text.pixels) text_px.push_back(ColourFromArgb(p).value);
    Put(bitmaps, "text.bmp", MakeBmp({40, 12, 24}, text_px));
    // Projects, and their placard.json alone.
    const auto projects = root / "project";
    const std::string png = MakePng(img);
    Put(projects, "form.project", WriteProject(FormTitles(), "", png));
    Put(projects, "drawn.project", WriteProject(Drawn(), "", png));
    Put(projects, "picture.project", WriteProject(Over(Drawn(), png, false), "png", png));
    Put(projects, "base_photo.project", WriteProject(Over(FormTitles(), png, true), "", ""));
    Put(projects, "form.json", PlacardJsonText(FormTitles(), ""));
    Put(projects, "picture.json", PlacardJsonText(Over(Drawn(), png, false), "background.png"));
    PutEditRuns(root / "placard");
    return 0;
}
