import {loadTimeData} from './strings.m.js';
document.title = loadTimeData.getString('title');
