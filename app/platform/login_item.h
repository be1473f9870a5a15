// LoginItem: starting Quillfen when the user logs in, through the desktop's autostart entry.
#pragma once

#include <string>
#include <string_view>

namespace pendrel::LoginItem {

// The entry's file name in the autostart folders: the application's id.
inline constexpr std::string_view entryName = "com.velmorrow.pendrel.desktop";

// Whether the desktop starts Quillfen at login. The entry in force is the
// user's own ($XDG_CONFIG_HOME/autostart), else the first one in the
// autostart folder of a $XDG_CONFIG_DIRS folder (by default /etc/xdg). It is
// `enabled` when it parses with Type=Application and has neither
// Hidden=true nor X-GNOME-Autostart-enabled=false; `notRegistered` when it
// exists otherwise; `notFound` when there is none.
enum class Status { enabled, notRegistered, notFound };

// The user's entry: $XDG_CONFIG_HOME/autostart/com.velmorrow.pendrel.desktop.
std::string userEntryPath();

Status status();

// The Exec value that runs `program` (an absolute path) with no arguments:
// the path in double quotes with ", `, $ and \ escaped and % doubled, then
// with the string escapes of a desktop entry value applied.
std::string execValue(std::string_view program);

// Writes the user's entry that starts `program`, replacing any entry there in
// one step (Type=Application, Name=Quillfen, Exec); the folder is made when
// missing. Throws std::system_error with the system's error.
void turnOn(std::string_view program);

// Deletes the user's entry; when a system folder holds an entry of the same
// name, writes in its place one with Hidden=true, which switches that one off
// for this user. Throws std::system_error with the system's error.
void turnOff();

}  // namespace pendrel::LoginItem
