'use strict';
// The phones the browser tests hold upright: screens in CSS pixels and their pixel ratios.
const PHONES = [
  { name: '390x844', width: 390, height: 844, deviceScaleFactor: 3 },
  { name: '360x800', width: 360, height: 800, deviceScaleFactor: 2 },
];

module.exports = { PHONES };
