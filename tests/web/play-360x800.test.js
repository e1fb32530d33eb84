'use strict';
// A runner level and a dome level played by touch on a 360x800 phone (playing.js says how).
const { playLevelsOn } = require('./playing');
const { PHONES } = require('./phones');

playLevelsOn(PHONES[1]);
