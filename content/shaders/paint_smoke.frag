#version 330 core
precision mediump float;

uniform vec4 _Color;

in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;

void main() {
    vec2 p = v_UV - vec2(0.5);
    float a = atan(p.y, p.x);
    // Lumpy outline so each puff reads as smoke rather than a dot.
    float edge = 0.42 + 0.06 * sin(a * 5.0) + 0.03 * sin(a * 9.0 + 1.3);
    float d = length(p);
    float puff = 1.0 - smoothstep(edge - 0.15, edge, d);
    if (puff <= 0.0) discard;
    float shade = mix(1.0, 0.85, smoothstep(0.0, edge, d));
    o_Color = vec4(v_Color.rgb * _Color.rgb * shade, v_Color.a * _Color.a * puff);
}
