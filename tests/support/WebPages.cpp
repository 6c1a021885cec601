/*
 * Holds two web pages as text and registers them as fixed replies on a test server. The start page
 * takes its look from the query string. The map page offers window.mapBridge: the calls that set
 * skin and places store their argument and redraw, and draw() runs place() to turn coordinates
 * into canvas positions before it paints. Clicks and positionOf() read those same positions, so
 * they agree with the last drawing. A click ends in send(), which falls back to a navigation when
 * the channel object has not arrived, even if the route is "channel".
 */
#include "WebPages.h"

#include "TestHttpServer.h"

namespace Brenvik::Testing {
namespace {

// The script copies the "mode" query value into the body's class, so ?mode=dark selects the dark
// colours, while a missing mode gives the class "none", which matches neither colour rule. The
// link is a block as high as the page, so a click nearly anywhere in the page follows it, and its
// target has another port than the page's own server, which makes it a navigation away from the
// site.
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

// The map page: a sample map that draws the markers on a plain canvas, with nothing from the
// network. It records every call the app makes (window.mapBridge.calls) and sends a marker click
// by the web channel or, with mapBridge.route = "navigation", by a reserved-host navigation.
constexpr char MapPage[] = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>map</title>
<style>
  html, body { margin: 0; height: 100%; overflow: hidden; }
  canvas { display: block; width: 100%; height: 100%; }
</style></head>
<body><canvas id="map"></canvas>
<script>
"use strict";
(function () {
  const canvas = document.getElementById("map");
  const calls = [];
  let channelObject = null;
  let config = null;
  let markers = [];
  let placed = [];

  if (typeof QWebChannel === "function" && typeof qt === "object" && qt.webChannelTransport)
    new QWebChannel(qt.webChannelTransport, function (channel) {
      channelObject = channel.objects.bridge;
    });

  function colorsOf(marker) {
    const palette = (config && config.palette) || {};
    const entry = palette[marker.kind] || palette.Default || { mainColor: "#888888", altColor: "#cccccc" };
    return marker.markerKind === "minor" ? [entry.altColor, entry.mainColor] : [entry.mainColor, entry.altColor];
  }

  // Fits the markers into the canvas with a margin; one marker sits in the middle.
  function place(width, height) {
    const margin = 40;
    const lats = markers.map(m => m.latitude), lons = markers.map(m => m.longitude);
    const south = Math.min(...lats), north = Math.max(...lats);
    const west = Math.min(...lons), east = Math.max(...lons);
    const spanX = east - west || 1, spanY = north - south || 1;
    const scale = Math.min((width - 2 * margin) / spanX, (height - 2 * margin) / spanY);
    const midX = (west + east) / 2, midY = (south + north) / 2;
    placed = markers.map(m => ({ marker: m,
      x: width / 2 + (m.longitude - midX) * scale, y: height / 2 - (m.latitude - midY) * scale }));
  }

  function draw() {
    const ratio = window.devicePixelRatio || 1;
    const width = canvas.clientWidth, height = canvas.clientHeight;
    canvas.width = width * ratio;
    canvas.height = height * ratio;
    const g = canvas.getContext("2d");
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    const dark = config ? config.isDark : false;
    g.fillStyle = config ? config.surfaceColor : "#ffffff";
    g.fillRect(0, 0, width, height);
    g.strokeStyle = config ? config.secondaryTextColor : "#999999";
    g.globalAlpha = 0.25;
    for (let x = 0; x < width; x += 48) { g.beginPath(); g.moveTo(x, 0); g.lineTo(x, height); g.stroke(); }
    for (let y = 0; y < height; y += 48) { g.beginPath(); g.moveTo(0, y); g.lineTo(width, y); g.stroke(); }
    g.globalAlpha = 1;
    place(width, height);
    g.font = "13px sans-serif";
    for (const p of placed) {
      const [fill, ring] = colorsOf(p.marker);
      g.beginPath();
      g.arc(p.x, p.y, 10, 0, 2 * Math.PI);
      g.fillStyle = fill;
      g.fill();
      g.lineWidth = 3;
      g.strokeStyle = config ? config.fixedColorA : (dark ? "#000000" : "#ffffff");
      g.stroke();
      g.lineWidth = 1;
      g.strokeStyle = ring;
      g.stroke();
      g.fillStyle = config ? config.fixedColorB : "#111111";
      const title = p.marker.title || "";
      const onLeft = p.x + 14 + g.measureText(title).width > width;
      g.textAlign = onLeft ? "right" : "left";
      g.fillText(title, onLeft ? p.x - 14 : p.x + 14, p.y + 4);
    }
  }

  function send(id) {
    const text = JSON.stringify({ type: "open", gid: id });
    if (window.mapBridge.route === "channel" && channelObject)
      channelObject.post(text);
    else
      location.href = "https://app.invalid/?" + encodeURIComponent(text);
  }

  canvas.addEventListener("click", function (event) {
    const hit = placed.find(p => Math.hypot(p.x - event.offsetX, p.y - event.offsetY) <= 14);
    if (hit)
      send(hit.marker.id);
  });
  window.addEventListener("resize", draw);

  window.mapBridge = {
    calls: calls,
    route: "channel",
    channelReady: function () { return channelObject !== null; },
    channel: function () { return channelObject; },
    init: function (mode) { calls.push(["init", mode]); },
    texts: function (labels) { calls.push(["texts", labels]); },
    skin: function (skin) { calls.push(["skin", skin]); config = skin; draw(); },
    places: function (list, fit) { calls.push(["places", list, fit]); markers = list; draw(); },
    // Where a marker is drawn, in page pixels; null when it is not on the map.
    positionOf: function (id) {
      const p = placed.find(p => p.marker.id === id);
      return p ? { x: p.x, y: p.y } : null;
    },
    send: send
  };
  draw();
})();
</script></body></html>
)";

} // namespace

// Both replies are fixed, so the server answers a reload with the same page and no state is kept
// here between loads. Routes are looked up by path without the query, so the start page's modes
// share one route.
void ServeWebPages(TestHttpServer& server) {
    TestReply start;
    start.Body = StartPage;
    start.ContentType = "text/html; charset=utf-8";
    server.Route("GET", "/app/welcome.html", start);
    TestReply map;
    // In this page place() scales both axes alike, by the tighter fit. On an 880 by 480 canvas,
    // longitudes 10 to 20 and latitudes 0 to 4 allow 800/10 = 80 and 400/4 = 100, so 80 is used:
    // longitude 10 lands at x = 440 - 5 * 80 = 40 and latitude 4 at y = 240 - 2 * 80 = 80. A span
    // of zero counts as 1, which avoids a division by zero. Where markers overlap, a click goes to
    // the earlier one in the list, as find() stops at the first within 14 pixels.
    map.Body = MapPage;
    map.ContentType = "text/html; charset=utf-8";
    server.Route("GET", "/app/map.html", map);
}

} // namespace Brenvik::Testing
