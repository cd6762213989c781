/*
 * Decides from owners alone which links the file walk may follow.
 */
#include "files/link_rule.h"

#include <unistd.h>

bool MayFollowLink(uid_t link, uid_t end) { return link == ::geteuid() || link == 0 || link == end; }
