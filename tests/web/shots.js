'use strict';
// Where the browser tests leave their pictures: ESCORT_WEB_SHOTS (tools/web-screenshots.sh sets
// docs/screenshots), or a folder of the temporary directory that each run overwrites.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const SHOTS = process.env.ESCORT_WEB_SHOTS || path.join(os.tmpdir(), 'escort-web-shots');

// The page as the phone shows it, one picture pixel to a CSS pixel.
async function screenshot(page, phone, what) {
  fs.mkdirSync(SHOTS, { recursive: true });
  const file = path.join(SHOTS, `web-${phone.name}-${what}.png`);
  const { data } = await page.send('Page.captureScreenshot', {
    format: 'png',
    clip: { x: 0, y: 0, width: phone.width, height: phone.height, scale: 1 / phone.deviceScaleFactor },
  });
  fs.writeFileSync(file, Buffer.from(data, 'base64'));
  return file;
}

module.exports = { screenshot, SHOTS };
