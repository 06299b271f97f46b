// Packs the show's data folder for the page: data.bin holds every file, one after the
// other, and data.json lists them in that order as { name, size }, named as the show
// opens them ("data/gfx/zigzag.pcx").
//
//   node web/pack_data.js build/bin/data build-web/site
'use strict';

const fs = require('fs');
const path = require('path');

function filesUnder(folder, prefix) {
  const names = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
    if (entry.name.startsWith('.')) continue;
    const name = `${prefix}/${entry.name}`;
    if (entry.isDirectory()) names.push(...filesUnder(path.join(folder, entry.name), name));
    else if (entry.isFile()) names.push(name);
  }
  return names;
}

const [dataFolder, site] = process.argv.slice(2);
if (!dataFolder || !site) {
  console.error('usage: node web/pack_data.js DATA_FOLDER SITE_FOLDER');
  process.exit(2);
}
const names = filesUnder(dataFolder, 'data');
const contents = names.map((name) => fs.readFileSync(path.join(dataFolder, name.slice('data/'.length))));
fs.writeFileSync(path.join(site, 'data.bin'), Buffer.concat(contents));
fs.writeFileSync(path.join(site, 'data.json'), JSON.stringify(names.map((name, i) => ({ name, size: contents[i].length }))));
console.log(`packed ${names.length} files of ${dataFolder} into ${site}/data.bin`);
