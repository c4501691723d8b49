// Names and addresses the program shows: one constant each, shared by every window that shows them.
#pragma once

namespace ui {

inline constexpr char kApplicationTitle[] = "Diskarta";
inline constexpr char kHomePage[] = "https://diskarta.example.org/";
inline constexpr char kContactEmail[] = "autor@diskarta.example.org";
// The reverse-domain name of the desktop entry, the icon and the AppStream metadata.
inline constexpr char kDesktopId[] = "org.example.Diskarta";

}  // namespace ui
