// The one way the app opens addresses in the user's applications: web pages in the browser, chat links in their agent.
#pragma once

#include <string_view>

namespace pendrel::UrlOpener {

// True for an absolute https address with a host and no blank, control
// character or quote in it: the only web addresses the views link.
bool isWebAddress(std::string_view url);

// True when the desktop names a default handler for the address's scheme.
bool hasHandler(std::string_view url);

// Opens the address with the desktop's default handler of its scheme and
// tells whether that handler started. A web address opens only as https
// (see isWebAddress); an address of another scheme opens only when the
// scheme is none of the web's or the file system's (http, ftp, file, data,
// javascript) and a handler exists. Nothing is opened, and false returned,
// otherwise, or when the launch fails.
bool open(std::string_view url);

}  // namespace pendrel::UrlOpener
