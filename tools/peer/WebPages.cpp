/*
 * Serves two self-contained HTML pages, a welcome page and a sample map, as fixed routes on a test
 * server. Both are string literals with their styles and scripts inline, so showing them needs no
 * further request to the server. The welcome page picks its colours from the query, while the map
 * page is driven from outside through window.mapBridge: the app passes in a skin and a list of
 * places, the page redraws, and a click on a marker is sent back. The map's state lives in the
 * page's script and starts afresh on each load.
 */
#include "peer/WebPages.h"

#include "peer/TestHttpServer.h"

namespace Brenvik::Testing {
namespace {

// The start page: a welcome in the app's voice that names its sections, light or dark by its mode
// query (light without one). Its one link leads off the service.
constexpr char StartPage[] = R"(<!doctype html>
<html lang="ko"><head><meta charset="utf-8"><title>브렌빅</title>
<meta name="viewport" content="width=device-width, initial-scale=1">
<style>
  :root { --page: #F4F5F7; --surface: #FFFFFF; --text: #111827; --muted: #5B6270;
          --accent: #4F46E5; --soft: #EEF2FF; --line: #E5E7EB; }
  body.dark { --page: #151922; --surface: #1F2430; --text: #F3F4F6; --muted: #9CA3AF;
              --accent: #A5B4FC; --soft: #252B45; --line: #2E3443; }
  html, body { margin: 0; }
  body { background: var(--page); color: var(--text); padding: 20px 16px 28px;
         font: 15px/1.55 "Noto Sans CJK KR", sans-serif; word-break: keep-all; }
  .hello { background: var(--soft); border-radius: 12px; padding: 18px 16px; }
  .hello p { margin: 0; }
  .brand { color: var(--accent); font-weight: 700; font-size: 13px; letter-spacing: 0.04em; }
  h1 { margin: 4px 0 6px; font-size: 22px; line-height: 1.35; }
  h2 { margin: 22px 2px 10px; font-size: 15px; color: var(--muted); font-weight: 600; }
  ul { list-style: none; margin: 0; padding: 0; }
  li { display: flex; gap: 12px; align-items: flex-start; background: var(--surface);
       border-radius: 12px; padding: 12px 14px; margin-bottom: 8px; }
  .mark { flex: none; width: 34px; height: 34px; border-radius: 10px; display: flex;
          align-items: center; justify-content: center; color: #FFFFFF; font-weight: 700; }
  li b { display: block; font-size: 15px; }
  li span.what { color: var(--muted); font-size: 13px; }
  .first { margin: 18px 2px 0; color: var(--muted); font-size: 13px; }
  a { color: var(--accent); font-weight: 600; }
  .away { display: block; margin: 14px 2px 0; }
</style></head>
<body>
<div class="hello">
  <p class="brand">브렌빅</p>
  <h1>어서 오세요</h1>
  <p>내 서버에 모인 동네 소식과 모임, 행사를 한곳에서 봅니다.</p>
</div>
<h2>이런 걸 할 수 있어요</h2>
<ul>
  <li><span class="mark" style="background: #2E7D32">검</span>
    <span><b>통합검색</b><span class="what">장소와 시설을 이름과 분류로 찾고, 가까운 순으로 봅니다.</span></span></li>
  <li><span class="mark" style="background: #1565C0">소</span>
    <span><b>소식</b><span class="what">새 소식을 읽고 추천하거나, 나만 보는 메모를 남깁니다.</span></span></li>
  <li><span class="mark" style="background: #D81B60">모</span>
    <span><b>모임</b><span class="what">모임을 목록이나 지도로 둘러보고, 모임 안내 문서를 읽습니다.</span></span></li>
  <li><span class="mark" style="background: #EF6C00">행</span>
    <span><b>행사</b><span class="what">다가오는 행사를 남은 날짜와 함께 모아 봅니다.</span></span></li>
  <li><span class="mark" style="background: #5E35B1">연</span>
    <span><b>연결 설정</b><span class="what">페어링 링크나 8자리 코드로 내 서버와 연결합니다.</span></span></li>
</ul>
<p class="first">처음이라면 오른쪽 위 ‘연결 설정’에서 서버와 연결해 주세요.</p>
<a class="away" id="away" href="https://example.com/brenvik/guide">브렌빅 사용 안내 (브라우저에서 열림)</a>
<script>
  document.body.className = new URLSearchParams(location.search).get("mode") === "dark" ? "dark" : "light";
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

  // Kinds the palette leaves to its default get colours of their own, strong on either surface.
  const ownColors = { light: ["#C62828", "#6A1B9A", "#0277BD", "#2E7D32", "#EF6C00", "#AD1457"],
                      dark: ["#FF8A80", "#CE93D8", "#81D4FA", "#A5D6A7", "#FFCC80", "#F48FB1"] };
  function colorOf(marker) {
    const palette = (config && config.palette) || {};
    if (palette[marker.kind])
      return palette[marker.kind].mainColor;
    const colors = ownColors[config && config.isDark ? "dark" : "light"];
    let hash = 0;
    for (const c of String(marker.kind)) hash = (hash * 31 + c.codePointAt(0)) % 1000003;
    return colors[hash % colors.length];
  }

  // A marker's place along one axis: a third from its share of the span, the rest from its rank
  // among the markers, so that a cluster keeps its order but no two markers share a spot.
  function spread(values, from, to) {
    const low = Math.min(...values), high = Math.max(...values);
    const order = values.map((v, i) => i).sort((a, b) => values[a] - values[b] || a - b);
    const rank = new Array(values.length);
    order.forEach((index, position) => { rank[index] = values.length > 1 ? position / (values.length - 1) : 0.5; });
    return values.map((v, i) => from + (to - from) * (0.35 * (high > low ? (v - low) / (high - low) : 0.5) + 0.65 * rank[i]));
  }

  function place(width, height) {
    const margin = 36;
    const xs = spread(markers.map(m => m.longitude), margin, width - margin);
    const ys = spread(markers.map(m => -m.latitude), margin, height - margin);
    placed = markers.map((m, i) => ({ marker: m, x: xs[i], y: ys[i], label: null }));
  }

  function overlaps(a, b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }

  // Each label goes right of its marker, else left, else above or below, wherever it meets no
  // other label or marker and stays on the canvas; a label with no such place is left out.
  function placeLabels(g, width, height) {
    const taken = placed.map(p => ({ x: p.x - 12, y: p.y - 12, w: 24, h: 24 }));
    for (const p of placed) {
      const w = g.measureText(p.marker.title || "").width, h = 16;
      const tries = [{ x: p.x + 14, y: p.y - h / 2 }, { x: p.x - 14 - w, y: p.y - h / 2 },
                     { x: p.x - w / 2, y: p.y - 14 - h }, { x: p.x - w / 2, y: p.y + 14 }];
      for (const at of tries) {
        const box = { x: at.x, y: at.y, w: w, h: h };
        if (box.x < 2 || box.y < 2 || box.x + w > width - 2 || box.y + h > height - 2 ||
            taken.some(t => overlaps(box, t)))
          continue;
        p.label = box;
        taken.push(box);
        break;
      }
    }
  }

  function draw() {
    const ratio = window.devicePixelRatio || 1;
    const width = canvas.clientWidth, height = canvas.clientHeight;
    canvas.width = width * ratio;
    canvas.height = height * ratio;
    const g = canvas.getContext("2d");
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    const dark = config ? config.isDark : false;
    const ink = config ? config.fixedColorB : (dark ? "#F3F4F6" : "#111827");
    g.fillStyle = config ? config.surfaceColor : "#ffffff";
    g.fillRect(0, 0, width, height);
    g.strokeStyle = config ? config.secondaryTextColor : "#999999";
    g.globalAlpha = 0.25;
    for (let x = 0; x < width; x += 48) { g.beginPath(); g.moveTo(x, 0); g.lineTo(x, height); g.stroke(); }
    for (let y = 0; y < height; y += 48) { g.beginPath(); g.moveTo(0, y); g.lineTo(width, y); g.stroke(); }
    g.globalAlpha = 1;
    place(width, height);
    g.font = "13px 'Noto Sans CJK KR', sans-serif";
    placeLabels(g, width, height);
    for (const p of placed) {
      const color = colorOf(p.marker);
      const minor = p.marker.markerKind === "minor";
      // A minor marker is a ring of its colour; either kind has a rim in the text colour.
      g.beginPath();
      g.arc(p.x, p.y, 9, 0, 2 * Math.PI);
      g.fillStyle = minor ? (config ? config.surfaceColor : "#ffffff") : color;
      g.fill();
      if (minor) {
        g.beginPath();
        g.arc(p.x, p.y, 6, 0, 2 * Math.PI);
        g.lineWidth = 4;
        g.strokeStyle = color;
        g.stroke();
      }
      g.beginPath();
      g.arc(p.x, p.y, 10, 0, 2 * Math.PI);
      g.lineWidth = 2;
      g.strokeStyle = ink;
      g.stroke();
      if (p.label) {
        g.fillStyle = ink;
        g.textBaseline = "middle";
        g.textAlign = "left";
        g.fillText(p.marker.title || "", p.label.x, p.label.y + p.label.h / 2);
      }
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
    // Every marker as drawn: its place, colour and label box (null when left out).
    drawn: function () {
      return placed.map(p => ({ id: p.marker.id, x: p.x, y: p.y, color: colorOf(p.marker), label: p.label }));
    },
    send: send
  };
  draw();
})();
</script></body></html>
)";

} // namespace

// Both routes are exact, so they are answered ahead of any fallback responder. Calling this after
// a test has registered its own reply for one of these paths replaces that reply; registering the
// test's reply afterwards replaces the page.
void ServeWebPages(TestHttpServer& server) {
    // Status, delay and behaviour keep the TestReply defaults, so the page is answered with 200
    // and without waiting.
    TestReply start;
    // The page sits in a raw string literal, which ends at the first closing parenthesis followed
    // by a double quote, so edits to its markup or script must not contain that pair. The script
    // stands at the end of the body because it sets the class on document.body, which must exist
    // by then. It replaces the whole class: a mode of exactly "dark" selects the dark variables,
    // and anything else, such as "Dark" or no mode, leaves the light ones from :root.
    start.Body = StartPage;
    // Must be set, since a TestReply is JSON by default and a browser would not render that as a
    // page.
    start.ContentType = "text/html; charset=utf-8";
    // Routes match the decoded path without its query, so this one entry serves the page with and
    // without ?mode=dark; the choice is made in the page's script.
    server.Route("GET", "/app/welcome.html", start);
    // The page looks for QWebChannel once, while its script runs, and does not load it itself. The
    // host must have defined it by then for clicks to travel over the channel. The first draw also
    // happens at load, with no skin and no markers, and so uses the built-in colours.
    TestReply map;
    // Positions blend distance and rank. Longitudes 0, 1 and 10 on a 372-pixel canvas spread over
    // 36 to 336: the middle one has share 0.1 and rank 0.5, so 0.35 * 0.1 + 0.65 * 0.5 = 0.36 puts
    // it at 144, where share alone would give 66. A single marker lands in the centre. Latitudes
    // are negated because canvas y grows downwards. In draw(), the canvas size is set before the
    // transform, which resizing resets, and the font before placeLabels, which measures text with
    // it.
    map.Body = MapPage;
    // Labels are placed in list order, so earlier markers get first choice. On a canvas 300 wide,
    // a marker at x 250 with a 60-pixel label fails on the right, as 264 + 60 passes 298, and goes
    // left to span 176 to 236, just clear of the marker's own box, which starts at 238. A kind
    // missing from the palette gets a colour by hash: "a" is code 97, and 97 % 6 picks index 1 in
    // both the light and the dark list.
    map.ContentType = "text/html; charset=utf-8";
    // A click counts within 14 pixels of a marker's centre, and where two are in reach the earlier
    // in the list wins. The message goes over the channel when the route is "channel" and the
    // channel object has arrived; otherwise the page navigates, so a click before the channel is
    // ready also becomes a navigation. In mapBridge, init and texts just log their call, while
    // skin and places also redraw. positionOf compares ids strictly, so the number 7 does not find
    // a marker whose id is the string "7".
    server.Route("GET", "/app/map.html", map);
}

} // namespace Brenvik::Testing
