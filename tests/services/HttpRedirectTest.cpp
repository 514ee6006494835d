// Remote configuration over HTTP follows a redirect only within the scheme, host and port it
// asked: a 302 to another host, or from https down to http, is refused with its target named.
#include <gtest/gtest.h>

#include <string>

#include "LoopbackServer.h"
#include "platform/services/HttpFetcher.h"

using services::HttpFetcher;

// Compares addresses as text only; no request is made. An explicit :443 equals the https default,
// and letter case in scheme and host is ignored. "config.example.evil" shows that a matching
// beginning of the host is not enough.
TEST(HttpRedirect, OnlyTheSameSchemeHostAndPortMayBeFollowed) {
  struct Case {
    const char* to;
    bool follow;
  };
  for (const Case c : {Case{"https://config.example/next.json", true}, Case{"HTTPS://Config.Example:443/x", true},
                       Case{"http://config.example/next.json", false}, Case{"https://elsewhere.example/next.json", false},
                       Case{"https://config.example:8443/next.json", false}, Case{"https://config.example.evil/x", false},
                       Case{"ftp://config.example/x", false}, Case{"not an address", false}})
    EXPECT_EQ(HttpFetcher::sameOrigin("https://config.example/remote_config.json", c.to), c.follow) << c.to;
}

TEST(HttpRedirect, ARedirectToAnotherHostIsRefusedWithoutGoingThere) {
  LoopbackServer server(LoopbackServer::Mode::Answer,
                        "HTTP/1.1 302 Found\r\nLocation: http://localhost:9/remote_config.json\r\nContent-Length: 0\r\n"
                        "Connection: close\r\n\r\n");
  const HttpFetcher::Result got = HttpFetcher::get(server.url(), 2, 5, 1 << 20);
  EXPECT_FALSE(got.ok);
  EXPECT_EQ(got.error, "refused a redirect to another scheme, host or port: http://localhost:9/remote_config.json");
  EXPECT_EQ(server.accepted(), 1);
}

TEST(HttpRedirect, ARedirectWithinTheSameServerIsFollowedAFewTimesAtMost) {
  // The relative Location resolves to this server, which answers every path with the same
  // redirect, so only the limit on redirects ends the chain.
  LoopbackServer server(LoopbackServer::Mode::Answer,
                        "HTTP/1.1 302 Found\r\nLocation: /again.json\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  const HttpFetcher::Result got = HttpFetcher::get(server.url(), 2, 5, 1 << 20);
  EXPECT_FALSE(got.ok);
  // The first request plus one for each redirect followed; every answer closes its connection, so
  // connections accepted equal requests made.
  EXPECT_EQ(server.accepted(), 1 + HttpFetcher::kMaxRedirects);
  // Leaving out the first letter accepts both "Redirect" and "redirect".
  EXPECT_NE(got.error.find("edirect"), std::string::npos) << got.error;
}
