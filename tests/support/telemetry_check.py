#!/usr/bin/env python3
"""Reads the posts a telemetry_recorder.py run kept in FOLDER and prints, per post, its request
line, its Content-Type, whether the body begins as a MissionStart record does, and one line per
metric element (the tag, then its attributes in sorted order), as xml.etree parses the body."""
import os
import sys
import xml.etree.ElementTree as ET


def main():
    folder = sys.argv[1]
    index = 0
    while os.path.exists(os.path.join(folder, 'post-%d.body' % index)):
        base = os.path.join(folder, 'post-%d' % index)
        with open(base + '.head', encoding='utf-8') as f:
            lines = f.read().splitlines()
        content_type = [l.split(': ', 1)[1] for l in lines[1:] if l.lower().startswith('content-type:')]
        with open(base + '.body', 'rb') as f:
            body = f.read()
        print('post %d: %s type=%s' % (index, lines[0], content_type[0] if content_type else ''))
        print('starts-as-mission-start=%s' % body.startswith(b'<?xml version="1.0"?><Game><MissionStart CheckPoint="'))
        root = ET.fromstring(body.decode('utf-8'))
        print('root=%s' % root.tag)
        for element in root:
            print(element.tag + ''.join(' %s=%s' % (k, element.attrib[k]) for k in sorted(element.attrib)))
        index += 1


if __name__ == '__main__':
    main()
