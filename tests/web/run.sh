#!/usr/bin/env bash
# The web build's tests (after tools/web_build.sh): the WebAssembly show recorded
# under node against the desktop build, then the page in headless Chromium.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
node --test --test-concurrency=1 tests/web/node_record.test.js tests/web/browser.test.js
