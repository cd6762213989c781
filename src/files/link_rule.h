#pragma once
// Which links the program's file work goes through, a folder's link as much as a file's. A link
// is followed only where its owner is the one at work (the effective user), or root (root can
// plant nothing against anyone: an administrator's link from a user's settings place to the
// user's own file serves that user), or owns what the link leads to (whoever planted it could
// reach that without the writer's rights). So no step leads from one user's folder into a folder
// or file of another user: a run as root (under sudo, in the user's folder) never reads or writes
// through a link that the folder's owner planted to something of root's, while the user's own links
// to the user's own files and folders (a dotfiles folder, a settings folder on another disk) are
// followed as ever, by root too. files/file_place.h applies it at every step of a path.
#include <sys/types.h>

// True when a link owned by link may be followed to something owned by end.
bool MayFollowLink(uid_t link, uid_t end);
