#pragma once
// Runs part of a test in a child process as an ordinary user that owns none of the test's
// files: the user nobody when the test runs as root (root opens every file whatever its access,
// and the cases that need this are about files the user cannot open), the test's own user
// otherwise. The child's exit code is its answer.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

constexpr uid_t OtherUser = 65534;

// The child's exit code (0..99 are the body's to give), or -1 when the child could not become
// that user or did not end by itself. As root the child is in the given groups besides the
// user's own.
int RunAsOtherUser(const std::function<int()>& body, const std::vector<gid_t>& groups = {});

// Hands every file and folder at and below path to OtherUser when the test runs as root.
void GiveToOtherUser(const std::string& path);
