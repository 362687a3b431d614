#pragma once
// This platform's way to the score server at `server` ("http://host:port"):
// a worker thread with cpp-httplib natively, the browser's fetch in the page
// (web/score-fetch.js). Null when this build cannot send.
#include <memory>
#include <string>

#include "sharing/ScoreLink.h"

std::unique_ptr<ScoreLink> openScoreLink(const std::string& server);
