// Compressed copies of the site's files, for servers that hand out a file's .gz or .br
// twin to browsers that accept it (web/serve.js does; so do nginx's gzip_static and
// brotli_static): FILE.gz (gzip -9) and FILE.br (brotli) beside each FILE, remade only
// when FILE is newer. Also writes files.json, every file's own size, from which the
// page tells how much of the download has come, whatever encoding it came in.
//
//   node web/compress_site.js build-web/site
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

// Quality 11 takes minutes for the show's few megabytes on a busy machine and saves
// only a few percent more.
const BROTLI_QUALITY = 9;
const COPIES = ['.gz', '.br'];
const SIZES = 'files.json';

function compress(bytes, suffix) {
  if (suffix === '.gz') return zlib.gzipSync(bytes, { level: 9 });
  return zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: BROTLI_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
}

function isCopy(name) {
  return COPIES.some((suffix) => name.endsWith(suffix));
}

const [site] = process.argv.slice(2);
if (!site || !fs.existsSync(site)) {
  console.error('usage: node web/compress_site.js SITE_FOLDER');
  process.exit(2);
}
const sizes = {};
const names = fs.readdirSync(site).filter((name) => !isCopy(name) && name !== SIZES &&
  fs.statSync(path.join(site, name)).isFile()).sort();
for (const name of names) {
  const file = path.join(site, name);
  const { mtimeMs, size } = fs.statSync(file);
  sizes[name] = size;
  for (const suffix of COPIES) {
    const copy = file + suffix;
    if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= mtimeMs) continue;
    fs.writeFileSync(copy, compress(fs.readFileSync(file), suffix));
  }
}
fs.writeFileSync(path.join(site, SIZES), JSON.stringify(sizes));
