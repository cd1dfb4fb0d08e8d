// The page side of page pipes: messages laid out exactly as the C++
// bindings lay them out (see mojo/public/cpp/bindings/message.h), checked
// the same way on receipt, and the remotes, receivers and callback routers
// that a page's generated .mojom-webui.js builds on.
//
// Pipe ends are objects with send(bytes, handles), setReader(onMessage,
// onClose) and close(). createPipe() makes a pair inside the page; the
// embedder that carries pipes to the browser installs itself with
// setInterfaceBroker({bindInterface(name, handle), createPipe()}), and
// then every pipe the bindings make is one of its pairs (createPipe is
// optional: without it pipes stay inside the page).

const HEADER_SIZE = 24;
const EXPECTS_RESPONSE = 1;
const IS_RESPONSE = 2;
const MAX_MESSAGE_BYTES = 128 * 1024 * 1024;
const MAX_URL_CHARS = 2 * 1024 * 1024;
const MAX_STRUCT_DEPTH = 200;
const INVALID_HANDLE = 0xffffffff;

const align8 = (n) => (n + 7) & ~7;
const utf8Encoder = new TextEncoder();
const utf8Decoder = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true});

class ValidationError extends Error {}

class Encoder {
  constructor(ordinal, flags, requestId) {
    this.bytes = new Uint8Array(256);
    this.view = new DataView(this.bytes.buffer);
    this.length = 0;
    this.handles = [];
    this.allocate(HEADER_SIZE);
    this.view.setUint32(0, HEADER_SIZE, true);
    this.view.setUint32(4, 0, true);
    this.view.setUint32(8, ordinal, true);
    this.view.setUint32(12, flags, true);
    this.view.setBigUint64(16, BigInt(requestId), true);
  }

  allocate(size) {
    const offset = this.length;
    const end = offset + align8(size);
    if (end > this.bytes.length) {
      let capacity = this.bytes.length;
      while (capacity < end) {
        capacity *= 2;
      }
      const grown = new Uint8Array(capacity);
      grown.set(this.bytes.subarray(0, this.length));
      this.bytes = grown;
      this.view = new DataView(grown.buffer);
    }
    this.length = end;
    return offset;
  }

  allocateStruct(size) {
    const offset = this.allocate(size);
    this.view.setUint32(offset, size, true);
    this.view.setUint32(offset + 4, 0, true);
    return offset;
  }

  allocateArray(count, elementBytes) {
    const dataBytes =
        elementBytes === 0 ? Math.ceil(count / 8) : count * elementBytes;
    const offset = this.allocate(8 + dataBytes);
    this.view.setUint32(offset, 8 + dataBytes, true);
    this.view.setUint32(offset + 4, count, true);
    return offset;
  }

  writePointer(field, target) {
    this.view.setBigUint64(field, BigInt(target - field), true);
  }

  writeBit(offset, bit, value) {
    if (value) {
      this.bytes[offset] |= (1 << bit);
    }
  }

  addHandle(handle) {
    if (!handle) {
      return INVALID_HANDLE;
    }
    this.handles.push(handle);
    return this.handles.length - 1;
  }

  finish() {
    return {bytes: this.bytes.slice(0, this.length), handles: this.handles};
  }
}

class Decoder {
  constructor(bytes, handles) {
    this.bytes = bytes;
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    this.handles = handles;
    this.nextObject = HEADER_SIZE;
    this.nextHandle = 0;
    this.depth = 0;
  }

  fail(reason) {
    throw new ValidationError(reason);
  }

  claim(offset, size) {
    if (offset < this.nextObject) {
      this.fail('object overlaps the one before it');
    }
    if (offset > this.bytes.length || size > this.bytes.length - offset) {
      this.fail('length past the end of the message');
    }
    this.nextObject = align8(offset + size);
  }

  // The object behind the pointer at `field`, or 0 for null.
  pointee(field, nullable) {
    const relative = this.view.getBigUint64(field, true);
    if (relative === 0n) {
      if (!nullable) {
        this.fail('missing non-nullable field');
      }
      return 0;
    }
    if (relative % 8n !== 0n) {
      this.fail('misaligned object');
    }
    if (relative > BigInt(this.bytes.length - field)) {
      this.fail('length past the end of the message');
    }
    return field + Number(relative);
  }

  claimStruct(offset, expectedSize) {
    if (offset > this.bytes.length || this.bytes.length - offset < 8) {
      this.fail('length past the end of the message');
    }
    const numBytes = this.view.getUint32(offset, true);
    if (this.view.getUint32(offset + 4, true) !== 0) {
      this.fail('unknown struct version');
    }
    if (numBytes < expectedSize) {
      this.fail('struct shorter than its fields');
    }
    if (numBytes > expectedSize) {
      this.fail('struct longer than its fields');
    }
    if (++this.depth > MAX_STRUCT_DEPTH) {
      this.fail('structs nested too deep');
    }
    this.claim(offset, numBytes);
  }

  // The element count of the array at `offset`.
  claimArray(offset, elementBytes) {
    if (offset > this.bytes.length || this.bytes.length - offset < 8) {
      this.fail('length past the end of the message');
    }
    const numBytes = this.view.getUint32(offset, true);
    const count = this.view.getUint32(offset + 4, true);
    const dataBytes =
        elementBytes === 0 ? Math.ceil(count / 8) : count * elementBytes;
    if (numBytes !== 8 + dataBytes) {
      this.fail(numBytes < 8 + dataBytes ? 'array shorter than its elements' :
                                           'array longer than its elements');
    }
    this.claim(offset, numBytes);
    return count;
  }

  takeHandle(index, nullable) {
    if (index === INVALID_HANDLE) {
      if (!nullable) {
        this.fail('missing non-nullable pipe end');
      }
      return null;
    }
    if (index >= this.handles.length) {
      this.fail('bad pipe end');
    }
    if (index < this.nextHandle || !this.handles[index]) {
      this.fail('pipe end used twice');
    }
    this.nextHandle = index + 1;
    const handle = this.handles[index];
    this.handles[index] = null;
    return handle;
  }
}

function numberType(size, get, set) {
  return {
    size,
    align: size,
    encode(encoder, offset, value) {
      encoder.view[set](offset, value ?? 0, true);
    },
    decode(decoder, offset) {
      return decoder.view[get](offset, true);
    },
  };
}

function bigType(get, set) {
  return {
    size: 8,
    align: 8,
    encode(encoder, offset, value) {
      encoder.view[set](offset, BigInt(value ?? 0), true);
    },
    decode(decoder, offset) {
      return decoder.view[get](offset, true);
    },
  };
}

function missing(value, nullable) {
  if (value !== null && value !== undefined) {
    return false;
  }
  if (!nullable) {
    throw new Error('a non-nullable field has no value');
  }
  return true;
}

const stringType = {
  size: 8,
  align: 8,
  encode(encoder, offset, value, nullable) {
    if (missing(value, nullable)) {
      return;
    }
    const bytes = utf8Encoder.encode(value);
    const array = encoder.allocateArray(bytes.length, 1);
    encoder.writePointer(offset, array);
    encoder.bytes.set(bytes, array + 8);
  },
  decode(decoder, offset, nullable) {
    const array = decoder.pointee(offset, nullable);
    if (array === 0) {
      return null;
    }
    const count = decoder.claimArray(array, 1);
    try {
      return utf8Decoder.decode(
          decoder.bytes.subarray(array + 8, array + 8 + count));
    } catch (e) {
      decoder.fail('string is not UTF-8');
    }
  },
};

// A URL is {url: text}; an over-long one is sent as the empty text.
const urlType = {
  size: 8,
  align: 8,
  encode(encoder, offset, value, nullable) {
    if (missing(value, nullable)) {
      return;
    }
    const record = encoder.allocateStruct(16);
    encoder.writePointer(offset, record);
    const text = value.url ?? '';
    stringType.encode(
        encoder, record + 8, text.length <= MAX_URL_CHARS ? text : '');
  },
  decode(decoder, offset, nullable) {
    const record = decoder.pointee(offset, nullable);
    if (record === 0) {
      return null;
    }
    decoder.claimStruct(record, 16);
    const text = stringType.decode(decoder, record + 8, false);
    decoder.depth--;
    return {url: text.length <= MAX_URL_CHARS ? text : ''};
  },
};

// A pipe end: its index among the message's ends (and, for 8 bytes, a
// version of 0); `wrap` makes the decoded value of the end.
function pipeEndType(size, wrap) {
  return {
    size,
    align: 4,
    encode(encoder, offset, value) {
      encoder.view.setUint32(
          offset, encoder.addHandle(value ? value.handle : null), true);
      if (size === 8) {
        encoder.view.setUint32(offset + 4, 0, true);
      }
    },
    decode(decoder, offset, nullable) {
      const handle =
          decoder.takeHandle(decoder.view.getUint32(offset, true), nullable);
      return handle ? wrap(handle) : null;
    },
  };
}

function encodeFields(encoder, offset, spec, value) {
  for (const field of spec.fields) {
    const fieldValue = value[field.name];
    if (field.type === T.bool) {
      encoder.writeBit(offset + field.offset, field.bit, fieldValue);
    } else {
      field.type.encode(
          encoder, offset + field.offset, fieldValue, field.nullable);
    }
  }
}

function decodeFields(decoder, offset, spec) {
  const value = {};
  for (const field of spec.fields) {
    if (field.type === T.bool) {
      value[field.name] =
          ((decoder.bytes[offset + field.offset] >> field.bit) & 1) === 1;
    } else {
      value[field.name] =
          field.type.decode(decoder, offset + field.offset, field.nullable);
    }
  }
  return value;
}

const T = {
  bool: {size: 0, align: 0},
  int8: numberType(1, 'getInt8', 'setInt8'),
  uint8: numberType(1, 'getUint8', 'setUint8'),
  int16: numberType(2, 'getInt16', 'setInt16'),
  uint16: numberType(2, 'getUint16', 'setUint16'),
  int32: numberType(4, 'getInt32', 'setInt32'),
  uint32: numberType(4, 'getUint32', 'setUint32'),
  int64: bigType('getBigInt64', 'setBigInt64'),
  uint64: bigType('getBigUint64', 'setBigUint64'),
  float: numberType(4, 'getFloat32', 'setFloat32'),
  double: numberType(8, 'getFloat64', 'setFloat64'),
  string: stringType,
  url: urlType,

  enumOf(values) {
    const known = new Set(Object.values(values));
    return {
      size: 4,
      align: 4,
      encode(encoder, offset, value) {
        encoder.view.setInt32(offset, value ?? 0, true);
      },
      decode(decoder, offset) {
        const value = decoder.view.getInt32(offset, true);
        if (!known.has(value)) {
          decoder.fail('enum value out of range');
        }
        return value;
      },
    };
  },

  struct(getSpec) {
    return {
      size: 8,
      align: 8,
      encode(encoder, offset, value, nullable) {
        if (missing(value, nullable)) {
          return;
        }
        const spec = getSpec();
        const record = encoder.allocateStruct(spec.size);
        encoder.writePointer(offset, record);
        encodeFields(encoder, record, spec, value);
      },
      decode(decoder, offset, nullable) {
        const record = decoder.pointee(offset, nullable);
        if (record === 0) {
          return null;
        }
        const spec = getSpec();
        decoder.claimStruct(record, spec.size);
        const value = decodeFields(decoder, record, spec);
        decoder.depth--;
        return value;
      },
    };
  },

  array(element) {
    const elementBytes = element === T.bool ? 0 : element.size;
    return {
      size: 8,
      align: 8,
      encode(encoder, offset, value, nullable) {
        if (missing(value, nullable)) {
          return;
        }
        const array = encoder.allocateArray(value.length, elementBytes);
        encoder.writePointer(offset, array);
        value.forEach((item, i) => {
          if (element === T.bool) {
            encoder.writeBit(array + 8 + (i >> 3), i & 7, item);
          } else {
            element.encode(encoder, array + 8 + i * elementBytes, item, false);
          }
        });
      },
      decode(decoder, offset, nullable) {
        const array = decoder.pointee(offset, nullable);
        if (array === 0) {
          return null;
        }
        const count = decoder.claimArray(array, elementBytes);
        const items = new Array(count);
        for (let i = 0; i < count; i++) {
          items[i] = element === T.bool ?
              ((decoder.bytes[array + 8 + (i >> 3)] >> (i & 7)) & 1) === 1 :
              element.decode(decoder, array + 8 + i * elementBytes, false);
        }
        return items;
      },
    };
  },

  // A remote's end carries its version after the index; a receiver's not.
  pendingRemote(interfaceName) {
    return pipeEndType(8, (handle) => ({handle}));
  },

  pendingReceiver(PendingReceiverClass) {
    return pipeEndType(4, (handle) => new PendingReceiverClass(handle));
  },
};

function encodeMessage(ordinal, flags, requestId, spec, value) {
  const encoder = new Encoder(ordinal, flags, requestId);
  const body = encoder.allocateStruct(spec.size);
  encodeFields(encoder, body, spec, value);
  return encoder.finish();
}

// The header of a message, checked.
function readHeader(bytes) {
  if (bytes.length > MAX_MESSAGE_BYTES) {
    throw new ValidationError('message over the size cap');
  }
  if (bytes.length < HEADER_SIZE) {
    throw new ValidationError('bad message header');
  }
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const flags = view.getUint32(12, true);
  const requestId = view.getBigUint64(16, true);
  const known = EXPECTS_RESPONSE | IS_RESPONSE;
  if (view.getUint32(0, true) !== HEADER_SIZE ||
      view.getUint32(4, true) !== 0 || (flags & ~known) !== 0 ||
      flags === known || (flags === 0 && requestId !== 0n)) {
    throw new ValidationError('bad message header');
  }
  return {ordinal: view.getUint32(8, true), flags, requestId};
}

// The body of a message as the record `spec`; throws ValidationError.
function decodeBody(bytes, handles, spec) {
  const decoder = new Decoder(bytes, handles.slice());
  decoder.claimStruct(HEADER_SIZE, spec.size);
  const value = decodeFields(decoder, HEADER_SIZE, spec);
  if (decoder.nextObject !== bytes.length) {
    decoder.fail('message longer than its fields');
  }
  return value;
}

function createPipe() {
  if (interfaceBroker && interfaceBroker.createPipe) {
    return interfaceBroker.createPipe();
  }
  return createLocalPipe();
}

// Pipes inside the page: each message is delivered as its own task.
function createLocalPipe() {
  const ends = [0, 1].map(() => ({
    open: true,
    inbox: [],
    reader: null,
    onClose: null,
    scheduled: false,
  }));
  function schedule(index) {
    const end = ends[index];
    if (!end.open || !end.reader || end.scheduled) {
      return;
    }
    const peerGone = !ends[1 - index].open;
    if (end.inbox.length === 0 && !(peerGone && end.onClose)) {
      return;
    }
    end.scheduled = true;
    setTimeout(() => {
      end.scheduled = false;
      if (!end.open || !end.reader) {
        return;
      }
      if (end.inbox.length > 0) {
        const [bytes, handles] = end.inbox.shift();
        end.reader(bytes, handles);
        schedule(index);
      } else if (!ends[1 - index].open && end.onClose) {
        const onClose = end.onClose;
        end.onClose = null;
        onClose();
      }
    }, 0);
  }
  return [0, 1].map((index) => ({
    send(bytes, handles) {
      if (!ends[index].open || !ends[1 - index].open) {
        return false;
      }
      ends[1 - index].inbox.push([bytes, handles || []]);
      schedule(1 - index);
      return true;
    },
    setReader(onMessage, onClose) {
      ends[index].reader = onMessage;
      ends[index].onClose = onClose;
      schedule(index);
    },
    close() {
      if (!ends[index].open) {
        return;
      }
      ends[index].open = false;
      ends[index].inbox = [];
      schedule(1 - index);
    },
  }));
}

let interfaceBroker = null;

function setInterfaceBroker(broker) {
  interfaceBroker = broker;
}

function bindInterface(name, handle) {
  if (!interfaceBroker) {
    throw new Error('no interface broker for ' + name);
  }
  interfaceBroker.bindInterface(name, handle);
}

// One bound end: sends, receives, refuses bad messages (closing the end).
class Endpoint {
  constructor(interfaceName, methods) {
    this.interfaceName = interfaceName;
    this.byOrdinal = new Map();
    for (const [name, method] of Object.entries(methods)) {
      this.byOrdinal.set(method.ordinal, {name, ...method});
    }
    this.handle = null;
    this.onRequest = null;
    this.waiting = new Map();
    this.nextRequestId = 1n;
    this.errorListeners = [];
    this.badMessages = [];
  }

  bind(handle) {
    this.close();
    this.handle = handle;
    handle.setReader(
        (bytes, handles) => this.receive(bytes, handles),
        () => this.disconnect());
  }

  receive(bytes, handles) {
    try {
      const header = readHeader(bytes);
      const method = this.byOrdinal.get(header.ordinal);
      if (header.flags & IS_RESPONSE) {
        const waiting = this.waiting.get(header.requestId);
        if (!waiting) {
          throw new ValidationError('reply to no request');
        }
        if (!method || method.ordinal !== waiting.ordinal) {
          throw new ValidationError('reply of another method');
        }
        const reply = decodeBody(bytes, handles, method.reply);
        this.waiting.delete(header.requestId);
        waiting.resolve(reply);
        return;
      }
      if (!this.onRequest) {
        throw new ValidationError('request on an end that only takes replies');
      }
      if (!method) {
        throw new ValidationError('unknown method ordinal');
      }
      const expects = (header.flags & EXPECTS_RESPONSE) !== 0;
      if (expects !== (method.reply !== null)) {
        throw new ValidationError(
            expects ? 'reply asked of a method without one' :
                      'request without a reply id');
      }
      const params = decodeBody(bytes, handles, method.params);
      this.onRequest(method, params, header.requestId);
    } catch (e) {
      if (!(e instanceof ValidationError)) {
        throw e;
      }
      this.badMessages.push(this.interfaceName + ': ' + e.message);
      this.disconnect();
    }
  }

  send(method, params) {
    if (!this.handle) {
      return Promise.reject(new Error('not bound'));
    }
    if (method.reply === null) {
      const {bytes, handles} =
          encodeMessage(method.ordinal, 0, 0n, method.params, params);
      this.handle.send(bytes, handles);
      return Promise.resolve();
    }
    const requestId = this.nextRequestId++;
    const {bytes, handles} = encodeMessage(
        method.ordinal, EXPECTS_RESPONSE, requestId, method.params, params);
    return new Promise((resolve, reject) => {
      this.waiting.set(requestId, {ordinal: method.ordinal, resolve, reject});
      this.handle.send(bytes, handles);
    });
  }

  reply(method, requestId, value) {
    if (!this.handle) {
      return;
    }
    const {bytes, handles} = encodeMessage(
        method.ordinal, IS_RESPONSE, requestId, method.reply, value || {});
    this.handle.send(bytes, handles);
  }

  close() {
    if (this.handle) {
      this.handle.close();
      this.handle = null;
    }
  }

  disconnect() {
    this.close();
    for (const waiting of this.waiting.values()) {
      waiting.reject(new Error('connection closed'));
    }
    this.waiting.clear();
    for (const listener of this.errorListeners) {
      listener();
    }
  }
}

// What remotes and receivers share: the end they are bound to.
class EndpointController {
  constructor(interfaceName, methods) {
    this.endpoint = new Endpoint(interfaceName, methods);
    this.onConnectionError = {
      addListener: (listener) => this.endpoint.errorListeners.push(listener),
    };
  }

  bindHandle(handle) {
    this.endpoint.bind(handle);
  }

  // Binds one end of a new pipe and gives the other.
  bindNewPipe() {
    const [mine, theirs] = createPipe();
    this.endpoint.bind(mine);
    return {handle: theirs};
  }

  close() {
    this.endpoint.close();
  }
}

class RemoteController extends EndpointController {
  constructor(interfaceName, methods, handle) {
    super(interfaceName, methods);
    this.methods = methods;
    if (handle) {
      this.endpoint.bind(handle);
    }
  }

  bindNewPipeAndPassReceiver() {
    return this.bindNewPipe();
  }

  call(methodName, params) {
    return this.endpoint.send(this.methods[methodName], params);
  }
}

class RemoteBase {
  constructor(interfaceName, methods, handle) {
    this.$ = new RemoteController(interfaceName, methods, handle);
  }
}

class ReceiverController extends EndpointController {
  constructor(interfaceName, methods, dispatch) {
    super(interfaceName, methods);
    this.endpoint.onRequest = (method, params, requestId) => {
      const result = dispatch(method, params);
      if (method.reply !== null) {
        Promise.resolve(result).then(
            (value) => this.endpoint.reply(method, requestId, value));
      }
    };
  }

  bindNewPipeAndPassRemote() {
    return this.bindNewPipe();
  }
}

class ReceiverBase {
  constructor(interfaceName, methods, impl) {
    this.$ = new ReceiverController(
        interfaceName, methods,
        (method, params) => impl[method.name](
            ...method.params.fields.map((field) => params[field.name])));
  }
}

// Runs the listeners added to each method, e.g.
// router.onGeneralChanged.addListener((general) => ...).
class CallbackRouterBase {
  constructor(interfaceName, methods) {
    const listeners = new Map();
    for (const name of Object.keys(methods)) {
      listeners.set(name, []);
      this[name] = {
        addListener: (listener) => listeners.get(name).push(listener),
      };
    }
    this.$ = new ReceiverController(interfaceName, methods, (method, params) => {
      let result;
      for (const listener of listeners.get(method.name)) {
        result = listener(
            ...method.params.fields.map((field) => params[field.name]));
      }
      return result;
    });
  }
}

export const mojo = {
  T,
  ValidationError,
  HEADER_SIZE,
  EXPECTS_RESPONSE,
  IS_RESPONSE,
  MAX_MESSAGE_BYTES,
  encodeMessage,
  readHeader,
  decodeBody,
  createPipe,
  createLocalPipe,
  setInterfaceBroker,
  bindInterface,
  RemoteBase,
  ReceiverBase,
  CallbackRouterBase,
};
