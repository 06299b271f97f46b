#!/usr/bin/env bash
# The web build's tests (after tools/web_build.sh): the WebAssembly show recorded
# under node against the desktop build, the page in headless Chromium, and the page in
# Chromium, Firefox and WebKit. WebKit's browser needs an X display: the tests run
# under Xvfb.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
xvfb-run -a -s "-screen 0 1280x1024x24" \
  node --test --test-concurrency=1 tests/web/node_record.test.js tests/web/browser.test.js tests/web/engines.test.js
