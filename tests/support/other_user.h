#pragma once
// A second local user for the tests of what another user on the same machine can and cannot do
// to the user's files. Only root can make one (and hand it files); the tests that need it skip
// visibly elsewhere.

#include <sys/types.h>

#include <string>

struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// The test user "tessaly-other", made with useradd when it does not exist yet. False, with why,
// when the process is not root or the user cannot be made.
bool GetOtherUser(OtherUser& user, std::string& why);

// In a forked child: becomes user (no supplementary groups). False when that failed.
bool BecomeUser(const OtherUser& user);
