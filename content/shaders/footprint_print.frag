#version 330 core
precision mediump float;

uniform vec4 _Color;

in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;

// Inside of an ellipse centred at c with radii r, softened at the edge.
float Blob(vec2 p, vec2 c, vec2 r) {
    float d = length((p - c) / r);
    return 1.0 - smoothstep(0.85, 1.0, d);
}

void main() {
    // A shoe sole pointing up the quad (+v): a wide ball and a narrower heel.
    vec2 p = v_UV;
    float print = max(Blob(p, vec2(0.5, 0.64), vec2(0.2, 0.25)), Blob(p, vec2(0.5, 0.25), vec2(0.15, 0.15)));
    if (print <= 0.0) discard;
    o_Color = vec4(v_Color.rgb * _Color.rgb, v_Color.a * _Color.a * print);
}
