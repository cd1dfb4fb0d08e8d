// Draws Halvex's alternate application icons with cairo and writes them,
// with the icon set's manifest, as a compiled-in resource table:
//
//   draw_app_icons MANIFEST HEADER SOURCE INCLUDE FIRST_ID
//
// The resources come in this order, with consecutive ids from FIRST_ID:
// "manifest.json", then for each icon its PNGs of 16 to 1024 pixels
// ("<id>/appicon_<size>.png") and its Windows icon ("<id>/app.ico").
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kIconIds[] = {"dark",    "light", "crimson", "ring",
                                    "horizon", "orbit", "dial"};
constexpr int kSizes[] = {16, 32, 64, 128, 256, 512, 1024};
// The sizes the Windows icon carries.
constexpr int kIcoSizes[] = {16, 32, 64, 128, 256};

struct Rgb {
  double r, g, b;
};

Rgb Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0,
          (rgb & 0xff) / 255.0};
}

void SetColor(cairo_t* cr, uint32_t rgb, double alpha = 1.0) {
  const Rgb c = Hex(rgb);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// The rounded body every icon stands on, in a 1024 unit canvas.
void BodyPath(cairo_t* cr) {
  const double x = 100, y = 100, size = 824, radius = 186;
  cairo_new_path(cr);
  cairo_arc(cr, x + size - radius, y + radius, radius, -M_PI / 2, 0);
  cairo_arc(cr, x + size - radius, y + size - radius, radius, 0, M_PI / 2);
  cairo_arc(cr, x + radius, y + size - radius, radius, M_PI / 2, M_PI);
  cairo_arc(cr, x + radius, y + radius, radius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void FillBody(cairo_t* cr, uint32_t top, uint32_t bottom) {
  cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 100, 0, 924);
  const Rgb a = Hex(top), b = Hex(bottom);
  cairo_pattern_add_color_stop_rgb(gradient, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(gradient, 1, b.r, b.g, b.b);
  BodyPath(cr);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

// The letter mark: two upright bars joined by a rising stroke.
void LetterMark(cairo_t* cr, uint32_t color, double scale = 1.0) {
  cairo_save(cr);
  cairo_translate(cr, 512, 512);
  cairo_scale(cr, scale, scale);
  SetColor(cr, color);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 96);
  cairo_move_to(cr, -150, -220);
  cairo_line_to(cr, -150, 220);
  cairo_move_to(cr, 150, -220);
  cairo_line_to(cr, 150, 220);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 80);
  cairo_move_to(cr, -150, 60);
  cairo_line_to(cr, 150, -60);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void DrawRing(cairo_t* cr) {
  FillBody(cr, 0x243b55, 0x141e30);
  // A gold ring around the letter mark, lit from the upper left.
  cairo_pattern_t* gold = cairo_pattern_create_linear(250, 250, 774, 774);
  cairo_pattern_add_color_stop_rgb(gold, 0, 1.0, 0.87, 0.45);
  cairo_pattern_add_color_stop_rgb(gold, 1, 0.85, 0.6, 0.15);
  cairo_set_source(cr, gold);
  cairo_set_line_width(cr, 64);
  cairo_new_path(cr);
  cairo_arc(cr, 512, 512, 280, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_pattern_destroy(gold);
  LetterMark(cr, 0xf3f4f8, 0.5);
}

void DrawHorizon(cairo_t* cr) {
  FillBody(cr, 0xff9a5a, 0x5b3a8c);
  cairo_save(cr);
  BodyPath(cr);
  cairo_clip(cr);
  SetColor(cr, 0xffd36e);
  cairo_new_path(cr);
  cairo_arc(cr, 512, 600, 230, M_PI, 2 * M_PI);
  cairo_close_path(cr);
  cairo_fill(cr);
  SetColor(cr, 0x2d1b4e);
  cairo_rectangle(cr, 0, 600, 1024, 424);
  cairo_fill(cr);
  SetColor(cr, 0xffd36e, 0.8);
  for (int i = 0; i < 4; ++i) {
    const double y = 640 + i * 60;
    const double half = 200 - i * 40;
    cairo_rectangle(cr, 512 - half, y, 2 * half, 22 - i * 4);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawOrbit(cairo_t* cr) {
  FillBody(cr, 0x1c2541, 0x0b132b);
  SetColor(cr, 0x5bc0be);
  cairo_arc(cr, 512, 512, 170, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 512, 512);
  cairo_rotate(cr, -0.35);
  cairo_scale(cr, 1.0, 0.36);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 330, 0, 2 * M_PI);
  cairo_restore(cr);
  SetColor(cr, 0xf0f4ff);
  cairo_set_line_width(cr, 28);
  cairo_stroke(cr);
  SetColor(cr, 0xf0f4ff);
  cairo_arc(cr, 512 + 330 * std::cos(-0.35), 512 + 330 * std::sin(-0.35), 50, 0,
            2 * M_PI);
  cairo_fill(cr);
}

void DrawDial(cairo_t* cr) {
  FillBody(cr, 0x3b4252, 0x2e3440);
  SetColor(cr, 0xeceff4);
  cairo_arc(cr, 512, 512, 300, 0, 2 * M_PI);
  cairo_fill(cr);
  SetColor(cr, 0x2e3440);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 12; ++i) {
    const double angle = i * M_PI / 6;
    const double inner = i % 3 == 0 ? 200 : 230;
    cairo_set_line_width(cr, i % 3 == 0 ? 30 : 16);
    cairo_move_to(cr, 512 + inner * std::cos(angle),
                  512 + inner * std::sin(angle));
    cairo_line_to(cr, 512 + 265 * std::cos(angle), 512 + 265 * std::sin(angle));
    cairo_stroke(cr);
  }
  SetColor(cr, 0xd94f4f);
  cairo_move_to(cr, 512 + 230 * std::cos(-0.9), 512 + 230 * std::sin(-0.9));
  cairo_line_to(cr, 512 + 28 * std::cos(-0.9 + M_PI / 2),
                512 + 28 * std::sin(-0.9 + M_PI / 2));
  cairo_line_to(cr, 512 + 28 * std::cos(-0.9 - M_PI / 2),
                512 + 28 * std::sin(-0.9 - M_PI / 2));
  cairo_close_path(cr);
  cairo_fill(cr);
  SetColor(cr, 0x2e3440);
  cairo_arc(cr, 512, 512, 34, 0, 2 * M_PI);
  cairo_fill(cr);
}

void DrawIcon(cairo_t* cr, const std::string& id) {
  if (id == "dark") {
    FillBody(cr, 0x2a3142, 0x0e1118);
    LetterMark(cr, 0xf2f4f8);
  } else if (id == "light") {
    FillBody(cr, 0xfdfdff, 0xe2e6ee);
    LetterMark(cr, 0x1d2230);
  } else if (id == "crimson") {
    FillBody(cr, 0xe0354b, 0x8e1022);
    LetterMark(cr, 0xffffff);
  } else if (id == "ring") {
    DrawRing(cr);
  } else if (id == "horizon") {
    DrawHorizon(cr);
  } else if (id == "orbit") {
    DrawOrbit(cr);
  } else if (id == "dial") {
    DrawDial(cr);
  }
}

cairo_status_t AppendBytes(void* closure,
                           const unsigned char* data,
                           unsigned int length) {
  auto* out = static_cast<std::string*>(closure);
  out->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string DrawPng(const std::string& id, int size) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, size / 1024.0, size / 1024.0);
  DrawIcon(cr, id);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
  cairo_surface_destroy(surface);
  return png;
}

void PutLe16(std::string* out, uint16_t value) {
  out->push_back(static_cast<char>(value & 0xff));
  out->push_back(static_cast<char>(value >> 8));
}

void PutLe32(std::string* out, uint32_t value) {
  PutLe16(out, static_cast<uint16_t>(value & 0xffff));
  PutLe16(out, static_cast<uint16_t>(value >> 16));
}

// A Windows icon whose images are stored as PNG.
std::string MakeIco(const std::vector<std::pair<int, std::string>>& pngs) {
  std::string ico;
  PutLe16(&ico, 0);
  PutLe16(&ico, 1);
  PutLe16(&ico, static_cast<uint16_t>(pngs.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(pngs.size());
  for (const auto& [size, png] : pngs) {
    ico.push_back(static_cast<char>(size >= 256 ? 0 : size));
    ico.push_back(static_cast<char>(size >= 256 ? 0 : size));
    ico.push_back(0);
    ico.push_back(0);
    PutLe16(&ico, 1);
    PutLe16(&ico, 32);
    PutLe32(&ico, static_cast<uint32_t>(png.size()));
    PutLe32(&ico, offset);
    offset += static_cast<uint32_t>(png.size());
  }
  for (const auto& entry : pngs) {
    ico += entry.second;
  }
  return ico;
}

std::string CString(const std::string& data) {
  std::string out = "\"";
  int column = 0;
  for (unsigned char byte : data) {
    char piece[8];
    if (byte == '\\' || byte == '"') {
      std::snprintf(piece, sizeof(piece), "\\%c", byte);
    } else if (byte >= 0x20 && byte < 0x7f && byte != '?') {
      std::snprintf(piece, sizeof(piece), "%c", byte);
    } else {
      std::snprintf(piece, sizeof(piece), "\\%03o", byte);
    }
    out += piece;
    column += static_cast<int>(std::string(piece).size());
    if (column > 76) {
      out += "\"\n    \"";
      column = 0;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: draw_app_icons MANIFEST HEADER SOURCE INCLUDE "
                 "FIRST_ID\n");
    return 2;
  }
  std::ifstream manifest_file(argv[1], std::ios::binary);
  if (!manifest_file) {
    std::fprintf(stderr, "draw_app_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string manifest((std::istreambuf_iterator<char>(manifest_file)),
                             std::istreambuf_iterator<char>());
  const int first_id = std::stoi(argv[5]);

  std::vector<std::pair<std::string, std::string>> files;
  files.emplace_back("manifest.json", manifest);
  for (const char* id : kIconIds) {
    std::vector<std::pair<int, std::string>> ico_pngs;
    for (int size : kSizes) {
      std::string png = DrawPng(id, size);
      for (int ico_size : kIcoSizes) {
        if (ico_size == size) {
          ico_pngs.emplace_back(size, png);
        }
      }
      files.emplace_back(
          std::string(id) + "/appicon_" + std::to_string(size) + ".png",
          std::move(png));
    }
    files.emplace_back(std::string(id) + "/app.ico", MakeIco(ico_pngs));
  }

  std::ostringstream header;
  header << "// Generated by tools/draw_app_icons; do not edit.\n"
         << "#ifndef HALVEX_APP_ICON_RESOURCES_H_\n"
         << "#define HALVEX_APP_ICON_RESOURCES_H_\n\n"
         << "#include <span>\n\n"
         << "#include \"ui/base/resource/resource_bundle.h\"\n\n"
         << "// Ids " << first_id << " to " << first_id + files.size() - 1
         << ", in the order of the icon table.\n"
         << "std::span<const ui::ResourceBundle::DataResource> "
            "GetAppIconDataResources();\n\n"
         << "#endif  // HALVEX_APP_ICON_RESOURCES_H_\n";

  std::ostringstream source;
  source << "// Generated by tools/draw_app_icons; do not edit.\n"
         << "#include \"" << argv[4] << "\"\n\n"
         << "namespace {\n\n";
  for (size_t i = 0; i < files.size(); ++i) {
    source << "// " << files[i].first << "\n"
           << "constexpr char kData" << i << "[] =\n    "
           << CString(files[i].second) << ";\n";
  }
  source << "\nconstexpr ui::ResourceBundle::DataResource kResources[] = {\n";
  for (size_t i = 0; i < files.size(); ++i) {
    source << "    {" << first_id + static_cast<int>(i) << ", {kData" << i
           << ", sizeof(kData" << i << ") - 1}},\n";
  }
  source << "};\n\n}  // namespace\n\n"
         << "std::span<const ui::ResourceBundle::DataResource> "
            "GetAppIconDataResources() {\n"
         << "  return kResources;\n}\n";

  std::ofstream(argv[2], std::ios::binary) << header.str();
  std::ofstream(argv[3], std::ios::binary) << source.str();
  return 0;
}
