// The load-time strings of an internal page (chrome://resources/js/
// load_time_data.js): the page's strings.m.js fills `data`, the page reads
// them by name.
class LoadTimeData {
  constructor() {
    this.data_ = null;
  }
  set data(value) {
    this.data_ = value;
  }
  get data() {
    return this.data_ || {};
  }
  valueExists(id) {
    return Object.prototype.hasOwnProperty.call(this.data, id);
  }
  getValue(id) {
    if (!this.valueExists(id)) {
      throw new Error('no load-time value ' + id);
    }
    return this.data[id];
  }
  getString(id) {
    const value = this.getValue(id);
    if (typeof value !== 'string') {
      throw new Error('load-time value ' + id + ' is not a string');
    }
    return value;
  }
  getBoolean(id) {
    return this.getValue(id) === true;
  }
}

export const loadTimeData = new LoadTimeData();
