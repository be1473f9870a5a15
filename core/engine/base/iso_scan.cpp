// IsoScan: a left-to-right scan of the date-time grammar; each optional part is taken whole or not at all.
#include "core/engine/base/iso_scan.h"

namespace pendrel::IsoScan {
namespace {

bool digits(std::string_view text, std::size_t at, std::size_t count) {
  if (text.size() < at + count) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// What may follow the match for "$" to hold.
bool endsHere(std::string_view rest) {
  if (rest.empty()) return true;
  if (rest.size() == 1) return rest[0] == '\n' || rest[0] == '\v' || rest[0] == '\f' || rest[0] == '\r';
  return rest == "\r\n" || rest == "\xC2\x85" || rest == "\xE2\x80\xA8" || rest == "\xE2\x80\xA9";
}

}  // namespace

std::optional<Parts> parts(std::string_view text) {
  Parts found;
  if (!digits(text, 0, 4) || text.size() < 10 || text[4] != '-' || !digits(text, 5, 2) || text[7] != '-' ||
      !digits(text, 8, 2)) {
    return std::nullopt;
  }
  found[1] = text.substr(0, 4);
  found[2] = text.substr(5, 2);
  found[3] = text.substr(8, 2);
  std::size_t at = 10;
  // Every part below starts with a character that nothing after it may
  // start with, so a part that begins but does not complete fails the match.
  if (at < text.size() && (text[at] == 'T' || text[at] == ' ') && digits(text, at + 1, 2)) {
    found[4] = text.substr(at + 1, 2);
    at += 3;
    if (at < text.size() && text[at] == ':' && digits(text, at + 1, 2)) {
      found[5] = text.substr(at + 1, 2);
      at += 3;
      if (at < text.size() && text[at] == ':' && digits(text, at + 1, 2)) {
        found[6] = text.substr(at + 1, 2);
        at += 3;
        if (at < text.size() && text[at] == '.') {
          std::size_t run = 0;
          while (digits(text, at + 1 + run, 1)) ++run;
          if (run != 3 && run != 6) return std::nullopt;
          found[7] = text.substr(at + 1, run);
          at += 1 + run;
        }
      }
    }
  }
  if (at < text.size() && text[at] == 'Z') {
    found[8] = text.substr(at, 1);
    at += 1;
  } else if (at < text.size() && (text[at] == '+' || text[at] == '-') && digits(text, at + 1, 2) &&
             at + 3 < text.size() && text[at + 3] == ':' && digits(text, at + 4, 2)) {
    std::size_t length = 6;
    if (at + 6 < text.size() && text[at + 6] == ':' && digits(text, at + 7, 2)) length = 9;
    found[8] = text.substr(at, length);
    at += length;
  }
  if (!endsHere(text.substr(at))) return std::nullopt;
  found[0] = text.substr(0, at);
  return found;
}

}  // namespace pendrel::IsoScan
