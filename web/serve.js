// A static server for the site on this machine only (127.0.0.1), for trying the page
// and for the browser test. Prints the address once it listens. A file's gzip or
// brotli copy beside it goes to browsers that accept that encoding.
//
//   node web/serve.js build-web/site [PORT]      PORT 0 (the default) picks a free one
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.bin': 'application/octet-stream',
  '.png': 'image/png',
};

// The compressed copies beside the site's files (web/compress_site.js), best first.
const encodings = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

// The encoding of the copy to send of `file`, or null for the file itself: the best one
// the browser accepts (not with q=0) whose copy exists.
function chooseEncoding(file, acceptEncoding) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || '').split(',')) {
    const [name, ...options] = part.trim().toLowerCase().split(';');
    const q = options.map((option) => option.trim().match(/^q=([\d.]+)$/)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  return encodings.find(({ name, suffix }) =>
    (accepted.get(name) ?? accepted.get('*') ?? 0) > 0 && fs.existsSync(file + suffix)) || null;
}

function serve(root, port, onListening) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end('bad address');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    // Nothing outside the site, however the address is spelled.
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(404).end('not found');
      return;
    }
    const encoding = chooseEncoding(file, request.headers['accept-encoding']);
    fs.readFile(encoding ? file + encoding.suffix : file, (error, bytes) => {
      if (error) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
        return;
      }
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': bytes.length,
        'Cache-Control': 'no-cache',
        // Caches keep the copies for different Accept-Encoding apart.
        Vary: 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding.name;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : bytes);
    });
  });
  server.listen(port, '127.0.0.1', () => onListening(server, `http://127.0.0.1:${server.address().port}/`));
  return server;
}

module.exports = { serve, chooseEncoding };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node web/serve.js SITE_FOLDER [PORT]   (SITE_FOLDER holds index.html)');
    process.exit(2);
  }
  serve(root, Number(port || 0), (server, address) => {
    console.log(`the show is served at ${address}  (Ctrl+C stops the server)`);
  });
}
