#include "WebPages.h"

#include "TestHttpServer.h"

namespace Brenvik::Testing {
namespace {

constexpr char StartPage[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>start</title>
<style>
  html, body { margin: 0; height: 100%; font: 16px sans-serif; }
  body.light { background: #ffffff; color: #111827; }
  body.dark { background: #1f2430; color: #f3f4f6; }
  a { display: block; height: 100%; color: inherit; padding: 24px; box-sizing: border-box; }
</style></head>
<body><a id="away" href="http://127.0.0.1:9/elsewhere">Brenvik start page</a>
<script>
  document.body.className = new URLSearchParams(location.search).get("mode") || "none";
</script></body></html>
)";

} // namespace

void ServeWebPages(TestHttpServer& server) {
    TestReply start;
    start.Body = StartPage;
    start.ContentType = "text/html; charset=utf-8";
    server.Route("GET", "/app/welcome.html", start);
}

} // namespace Brenvik::Testing
