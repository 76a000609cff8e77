#version 330 core
// Depth image of the painter's view: each surface's distance along the view axis in the red
// channel of a float target; 0 (the clear colour) means no paintable surface there.
#pragma hideout tag RenderType Opaque
layout(location = 0) in vec3 a_Position;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;

out float v_ViewDepth;

void main() {
    vec4 view = u_View * (u_Model * vec4(a_Position, 1.0));
    gl_Position = u_Projection * view;
    v_ViewDepth = view.z;
}
