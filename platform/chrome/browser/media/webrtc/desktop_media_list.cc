/*
 * Defines Source's default constructor, copy operations and destructor out of line; copying goes
 * member by member.
 */
#include "chrome/browser/media/webrtc/desktop_media_list.h"

DesktopMediaList::Source::Source() = default;
DesktopMediaList::Source::Source(const Source&) = default;
DesktopMediaList::Source& DesktopMediaList::Source::operator=(const Source&) =
    default;
DesktopMediaList::Source::~Source() = default;
